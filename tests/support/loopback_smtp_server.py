"""A mail server on 127.0.0.1 for the tests, on Debian's aiosmtpd.

Usage: loopback_smtp_server.py FOLDER [--user NAME --password WORD] [--refuse ADDRESS]...

Listens on a free port of the loopback, prints "PORT <n>" on its first line and serves until it
is terminated. It never offers STARTTLS and allows AUTH without it. It writes into FOLDER:
- events.jsonl: one JSON object a line for each connection, AUTH attempt, recipient and message;
- message-<n>.eml: the raw bytes of the n-th message taken (from 1);
- message-<n>.json: that message as Python's own mail parser reads it (envelope, decoded
  headers, parts with their decoded bytes in base64), so the tests compare against a parser
  that is not the program's.
"""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import socket
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def event(self, **fields):
        with open(os.path.join(self.folder, "events.jsonl"), "a", encoding="utf-8") as out:
            out.write(json.dumps(fields) + "\n")

    def message(self, envelope):
        self.count += 1
        raw = envelope.original_content or envelope.content
        if isinstance(raw, str):
            raw = raw.encode("utf-8", "surrogateescape")
        base = os.path.join(self.folder, "message-%d" % self.count)
        with open(base + ".eml", "wb") as out:
            out.write(raw)
        parsed = email.message_from_bytes(raw, policy=email.policy.default)
        headers = {}
        for name in parsed.keys():
            headers.setdefault(name.lower(), [str(v) for v in parsed.get_all(name)])
        parts = []
        for part in parsed.walk():
            if part.is_multipart():
                continue
            data = part.get_payload(decode=True) or b""
            parts.append({
                "content_type": part.get_content_type(),
                "charset": part.get_content_charset() or "",
                "filename": part.get_filename() or "",
                "disposition": part.get_content_disposition() or "",
                "data": base64.b64encode(data).decode("ascii"),
            })
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "headers": headers,
            "multipart": parsed.is_multipart(),
            "content_type": parsed.get_content_type(),
            "parts": parts,
            "defects": [type(d).__name__ for d in parsed.defects],
        }
        with open(base + ".json", "w", encoding="utf-8") as out:
            json.dump(summary, out)
        self.event(event="data", message=self.count, mail_from=envelope.mail_from,
                   rcpt_tos=list(envelope.rcpt_tos))


class Handler:
    def __init__(self, recorder, refused):
        self.recorder = recorder
        self.refused = {a.lower() for a in refused}

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            self.recorder.event(event="rcpt", address=address, accepted=False)
            return "550 5.1.1 Casella sconosciuta"
        self.recorder.event(event="rcpt", address=address, accepted=True)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.recorder.message(envelope)
        return "250 2.0.0 Messaggio accettato"


class Authenticator:
    def __init__(self, recorder, user, password):
        self.recorder = recorder
        self.user = user.encode("utf-8")
        self.password = password.encode("utf-8")

    def __call__(self, server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == self.user
              and auth_data.password == self.password)
        login = auth_data.login.decode("utf-8", "replace") if isinstance(
            auth_data, LoginPassword) else ""
        self.recorder.event(event="auth", mechanism=mechanism, login=login, accepted=ok)
        # Not "handled": the server itself answers 535 to a refused login.
        return AuthResult(success=ok, handled=False)


class RecordingSMTP(SMTP):
    def __init__(self, *args, recorder, **kwargs):
        super().__init__(*args, **kwargs)
        self.recorder = recorder

    def connection_made(self, transport):
        self.recorder.event(event="connect")
        super().connection_made(transport)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--refuse", action="append", default=[])
    args = parser.parse_args()

    recorder = Recorder(args.folder)
    handler = Handler(recorder, args.refuse)
    authenticator = Authenticator(recorder, args.user, args.password) if args.user else None

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def factory():
        return RecordingSMTP(handler, recorder=recorder, hostname="loopback.test",
                             authenticator=authenticator, auth_required=False,
                             auth_require_tls=False, decode_data=False)

    server = loop.run_until_complete(loop.create_server(factory, sock=listener))
    print("PORT %d" % listener.getsockname()[1], flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    sys.exit(main())
