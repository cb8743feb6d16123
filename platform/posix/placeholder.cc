// placeholder.cc -- removed once the POSIX layer has real sources.
