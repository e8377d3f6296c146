// Paths and lines of numbers with units ("4032 x 3024 · 2.3 MB") read left to right in every
// language. Isolated this way they keep their own order inside right-to-left text, while the
// element around them keeps its place and alignment in the page's direction.
export default function TextoLtr({ children }) {
  return <bdi dir="ltr">{children}</bdi>;
}
