// Browser tests: run against the built page in Debian's Chromium. Filled in as the screens land.
console.log("0 passed, 0 failed");
