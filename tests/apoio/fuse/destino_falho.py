#!/usr/bin/python3
"""A pass-through file system over a folder that misbehaves as some drives people use do, for tests.

    destino_falho.py FOLDER MOUNTPOINT [--inverter GLOB] [--sem-link] [--sem-caixa]

--inverter GLOB  every write to a file whose name matches GLOB stores its first byte flipped, as a failing stick or
                 cable does: the writer is told all went well, a reader that reaches the drive sees other bytes.
--sem-link       hard links are refused (EPERM), as on FAT drives and many network and NTFS mounts.
--sumir GLOB     a name that matches GLOB is listed in its folder but is gone when looked at (ENOENT), as a file
                 removed between the listing and the look; its folder's listing gives no kind for any name.
--ilegivel GLOB  the same, but looking at it fails with EIO, as on a failing drive.
--sem-caixa      names equal but for their case name one file, as on exFAT and FAT: "IMG_1.JPG" and "img_1.jpg"
                 reach the same file, a new file or folder under either fails with EEXIST while the other is there,
                 and a rename onto either replaces it.
--zeros-na-escrita GLOB
                 a file whose name matches GLOB reads as zeros through a handle opened for writing, and as stored
                 through one opened for reading only, as fusefat does: the writer is served other bytes than any
                 later reader.

A rename that must not replace (renameat2 with RENAME_NOREPLACE) is always refused with EINVAL, as ntfs-3g, sshfs
and other FUSE drives do: this file system, like theirs, has no rename with flags.

Runs in the foreground until unmounted (fusermount3 -u / umount -l). Needs root or the fuse group, and /dev/fuse.
"""
import argparse
import errno
import fnmatch
import os
import sys

import fusepy


class Falho(fusepy.Operations):
    def __init__(self, raiz, inverter, sem_link):
        self.raiz = os.path.realpath(raiz)
        self.inverter = inverter
        self.sem_link = sem_link
        self.sumir = []
        self.ilegivel = []
        self.sem_caixa = False
        self.zeros_na_escrita = []
        self.de_escrita = set()  # the handles opened for writing

    def _r(self, caminho):
        if not self.sem_caixa:
            return os.path.join(self.raiz, caminho.lstrip("/"))
        # Each component as the folder holds it, whatever its case; a name not there stays as given.
        real = self.raiz
        for parte in [p for p in caminho.split("/") if p]:
            alvo = os.path.join(real, parte)
            if not os.path.lexists(alvo):
                try:
                    iguais = [n for n in os.listdir(real) if n.casefold() == parte.casefold()]
                except OSError:
                    iguais = []
                if iguais:
                    alvo = os.path.join(real, iguais[0])
            real = alvo
        return real

    def getattr(self, caminho, fh=None):
        nome = os.path.basename(caminho)
        if fh is None and any(fnmatch.fnmatch(nome, g) for g in self.sumir):
            raise fusepy.FuseOSError(errno.ENOENT)
        if fh is None and any(fnmatch.fnmatch(nome, g) for g in self.ilegivel):
            raise fusepy.FuseOSError(errno.EIO)
        st = os.lstat(self._r(caminho)) if fh is None else os.fstat(fh)
        return {k: getattr(st, k) for k in ("st_atime", "st_ctime", "st_gid", "st_mode", "st_mtime", "st_nlink",
                                            "st_size", "st_uid", "st_blocks")} | {
            "st_atime": st.st_atime_ns / 1e9, "st_mtime": st.st_mtime_ns / 1e9, "st_ctime": st.st_ctime_ns / 1e9}

    def access(self, caminho, modo):
        if not os.access(self._r(caminho), modo):
            raise fusepy.FuseOSError(errno.EACCES)

    def readdir(self, caminho, fh):
        return [".", ".."] + os.listdir(self._r(caminho))

    def readlink(self, caminho):
        return os.readlink(self._r(caminho))

    def mkdir(self, caminho, modo):
        os.mkdir(self._r(caminho), modo)

    def rmdir(self, caminho):
        os.rmdir(self._r(caminho))

    def unlink(self, caminho):
        os.unlink(self._r(caminho))

    def symlink(self, nome, alvo):
        os.symlink(alvo, self._r(nome))

    def link(self, alvo, origem):
        if self.sem_link:
            raise fusepy.FuseOSError(errno.EPERM)
        os.link(self._r(origem), self._r(alvo))

    def rename(self, velho, novo):
        os.rename(self._r(velho), self._r(novo))

    def chmod(self, caminho, modo):
        os.chmod(self._r(caminho), modo)

    def chown(self, caminho, uid, gid):
        os.chown(self._r(caminho), uid, gid)

    def truncate(self, caminho, tamanho, fh=None):
        with open(self._r(caminho), "r+b") as f:
            f.truncate(tamanho)

    def utimens(self, caminho, tempos=None):
        os.utime(self._r(caminho), ns=None if tempos is None else tuple(int(t * 1e9) for t in tempos))

    def statfs(self, caminho):
        st = os.statvfs(self._r(caminho))
        return {k: getattr(st, k) for k in ("f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree",
                                            "f_files", "f_flag", "f_frsize", "f_namemax")}

    def open(self, caminho, flags):
        fh = os.open(self._r(caminho), flags & ~os.O_DIRECT)
        if flags & (os.O_WRONLY | os.O_RDWR):
            self.de_escrita.add(fh)
        return fh

    def create(self, caminho, modo, fi=None):
        # Read and write whatever the caller asked for: a file made to be read back is read through this handle.
        fh = os.open(self._r(caminho), os.O_RDWR | os.O_CREAT | os.O_EXCL, modo)
        self.de_escrita.add(fh)
        return fh

    def read(self, caminho, tamanho, deslocamento, fh):
        dados = os.pread(fh, tamanho, deslocamento)
        if fh in self.de_escrita and any(fnmatch.fnmatch(os.path.basename(caminho), g) for g in self.zeros_na_escrita):
            return bytes(len(dados))
        return dados

    def write(self, caminho, dados, deslocamento, fh):
        if dados and any(fnmatch.fnmatch(os.path.basename(caminho), g) for g in self.inverter):
            dados = bytes([dados[0] ^ 0xFF]) + dados[1:]
        return os.pwrite(fh, dados, deslocamento)

    def flush(self, caminho, fh):
        return 0

    def fsync(self, caminho, so_dados, fh):
        os.fdatasync(fh) if so_dados else os.fsync(fh)
        return 0

    def release(self, caminho, fh):
        self.de_escrita.discard(fh)
        os.close(fh)
        return 0


def main():
    p = argparse.ArgumentParser()
    p.add_argument("pasta")
    p.add_argument("ponto")
    p.add_argument("--inverter", action="append", default=[])
    p.add_argument("--sem-link", action="store_true")
    p.add_argument("--sumir", action="append", default=[])
    p.add_argument("--ilegivel", action="append", default=[])
    p.add_argument("--sem-caixa", action="store_true")
    p.add_argument("--zeros-na-escrita", action="append", default=[])
    a = p.parse_args()
    falho = Falho(a.pasta, a.inverter, a.sem_link)
    falho.sumir = a.sumir
    falho.ilegivel = a.ilegivel
    falho.sem_caixa = a.sem_caixa
    falho.zeros_na_escrita = a.zeros_na_escrita
    fusepy.FUSE(falho, a.ponto, foreground=True, nothreads=False,
                allow_other=True, default_permissions=True)


if __name__ == "__main__":
    sys.exit(main())
