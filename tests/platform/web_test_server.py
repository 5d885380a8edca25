"""Loopback servers for the web transfer tests.

usage: web_test_server.py http|https|ftp|ftps|ftp-refuses-tls FOLDER [CERTFILE]
Prints "PORT <port>" once listening. The HTTP server keeps each request body
in FOLDER/last-body and its headers in FOLDER/last-headers and answers by what the path holds:
"fail" -> 500, "long" -> 100000 bytes, "multipart" -> the parts parsed with the
email package, anything else -> "OK <body length>". The FTP server takes
anonymous uploads into FOLDER; the FTPS one only over TLS. The
ftp-refuses-tls server answers AUTH with 500, as a server (or a man in the
middle) that wants the log-in in the clear would, and keeps every command line
it receives in FOLDER/commands.
"""
import email.parser
import email.policy
import http.server
import ssl
import sys

kind, folder = sys.argv[1], sys.argv[2]
cert = sys.argv[3] if len(sys.argv) > 3 else None


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with open(folder + "/last-body", "wb") as f:
            f.write(body)
        with open(folder + "/last-headers", "w") as f:
            f.write(str(self.headers))
        if "fail" in self.path:
            self.send_response(500)
            self.end_headers()
            return
        if "long" in self.path:
            reply = bytes((i * 7) % 251 for i in range(100000))
        elif "multipart" in self.path:
            head = ("Content-Type: " + self.headers["Content-Type"] + "\r\n\r\n").encode()
            msg = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + body)
            parts = []
            for part in msg.iter_parts():
                name = part.get_param("name", header="content-disposition")
                filename = part.get_filename() or ""
                data = part.get_payload(decode=True)
                parts.append("%s|%s|%d" % (name, filename, len(data)))
            reply = ("\n".join(parts)).encode()
        else:
            reply = ("OK %d" % len(body)).encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)


def refuse_tls():
    import socket
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    print("PORT", listener.getsockname()[1], flush=True)
    replies = {b"AUTH": b"500 AUTH not understood", b"USER": b"331 Password required",
               b"PASS": b"230 Logged in", b"QUIT": b"221 Bye"}
    while True:
        conn, _ = listener.accept()
        with conn, conn.makefile("rb") as lines, open(folder + "/commands", "ab") as log:
            conn.sendall(b"220 Fake FTP\r\n")
            for line in lines:
                log.write(line)
                log.flush()
                verb = line.split(b" ")[0].strip().upper()
                conn.sendall(replies.get(verb, b"502 Not implemented") + b"\r\n")
                if verb == b"QUIT":
                    break


if kind == "ftp-refuses-tls":
    refuse_tls()
elif kind in ("http", "https"):
    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    if kind == "https":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT", server.server_address[1], flush=True)
    server.serve_forever()
else:
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.servers import FTPServer
    if kind == "ftps":
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler as FtpHandler

        class HandshakeFirstDTPHandler(TLS_DTPHandler):
            # libcurl starts the data channel's TLS handshake before it sends
            # the transfer command; the stock handler would close the channel
            # as unwanted until then.
            def readable(self):
                return self._ssl_accepting or super().readable()

            def writable(self):
                return self._ssl_accepting or super().writable()

        FtpHandler.certfile = cert
        FtpHandler.dtp_handler = HandshakeFirstDTPHandler
        # Plain commands or data are refused, so a finished upload went over TLS.
        FtpHandler.tls_control_required = True
        FtpHandler.tls_data_required = True
    else:
        from pyftpdlib.handlers import FTPHandler as FtpHandler
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(folder, perm="elradfmw")
    FtpHandler.authorizer = authorizer
    import logging
    logging.getLogger("pyftpdlib").setLevel(logging.ERROR)
    server = FTPServer(("127.0.0.1", 0), FtpHandler)
    print("PORT", server.address[1], flush=True)
    server.serve_forever()
