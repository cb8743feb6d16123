#!/usr/bin/env python3
# nntp_client.py -- a small NNTP client for the jamnntpd test: selects one group and prints
# every article of its range.
#
# nntp_client.py <host> <port> <group> [<article file>]
# With an article file (header lines, an empty line, body lines) it is posted first and
# "posted <status>" is printed. Then prints "group <count> <first> <last>" and, per
# article number, "article <n> <status>" and, for a retrieved article, its lines as "  <line>" (header and body, dot-stuffing undone,
# bytes as the server sent them).
# Waits up to 10 s for the server to accept the connection; every reply within 10 s.
import socket
import sys
import time


def connect(host, port):
    deadline = time.monotonic() + 10
    while True:
        try:
            return socket.create_connection((host, port), timeout=10)
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.1)


def main():
    host, port, group = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    sys.stdout.reconfigure(encoding="latin-1")  # article bytes go out as they came
    connection = connect(host, port)
    replies = connection.makefile("rb")

    def line():
        text = replies.readline()
        if not text:
            raise EOFError("the server closed the connection")
        return text.decode("latin-1").rstrip("\r\n")

    def command(text):
        connection.sendall((text + "\r\n").encode("ascii"))
        return line()

    greeting = line()
    if not greeting.startswith("20"):
        sys.exit("no greeting: " + greeting)
    if len(sys.argv) > 4:
        reply = command("POST")
        if reply.startswith("340"):
            with open(sys.argv[4], "rb") as article:
                for text in article.read().decode("latin-1").splitlines():
                    stuffed = "." + text if text.startswith(".") else text
                    connection.sendall((stuffed + "\r\n").encode("latin-1"))
            reply = command(".")
        print("posted " + reply.split()[0])
    reply = command("GROUP " + group)
    if not reply.startswith("211 "):
        sys.exit("GROUP failed: " + reply)
    count, first, last = (int(word) for word in reply.split()[1:4])
    print("group %d %d %d" % (count, first, last))
    for number in range(first, last + 1):
        reply = command("ARTICLE %d" % number)
        status = reply.split()[0]
        print("article %d %s" % (number, status))
        if status != "220":
            continue
        while True:
            text = line()
            if text == ".":
                break
            print("  " + (text[1:] if text.startswith("..") else text))
    command("QUIT")
    sys.stdout.flush()


if __name__ == "__main__":
    main()
