"""A mail server on 127.0.0.1 for the tests, on Debian's aiosmtpd.

Usage: loopback_smtp_server.py FOLDER [--user NAME --password WORD] [--refuse ADDRESS]...
                               [--tls none|starttls|implicit] [--cert-host NAME]

Listens on a free port of the loopback, prints "PORT <n>" on its first line and serves until it
is terminated. With --tls none (the default) it never offers STARTTLS and allows AUTH without it.
With --tls starttls it offers STARTTLS and takes neither AUTH nor a message before it; with
--tls implicit the link is TLS from the first byte. For either it makes, at start, a certificate
authority of its own and a server certificate it signed for --cert-host (default: 127.0.0.1 and
localhost), and writes the authority's certificate to FOLDER/ca.pem for the client to trust.
It writes into FOLDER:
- events.jsonl: one JSON object a line for each connection, STARTTLS, AUTH attempt, recipient
  and message; AUTH and messages say whether the link was encrypted then ("tls");
- message-<n>.eml: the raw bytes of the n-th message taken (from 1);
- message-<n>.json: that message as Python's own mail parser reads it (envelope, decoded
  headers, parts with their decoded bytes in base64), so the tests compare against a parser
  that is not the program's.
"""

import argparse
import asyncio
import base64
import datetime
import email
import email.policy
import ipaddress
import json
import os
import socket
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def encrypted(server):
    """Whether the server's link is TLS now (STARTTLS done, or TLS from the start)."""
    transport = server.transport
    return transport is not None and transport.get_extra_info("ssl_object") is not None


def make_certificates(folder, host):
    """A certificate authority and a server certificate for host signed by it, made now; the
    authority's certificate goes to folder/ca.pem. Answers the server's TLS context."""
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    now = datetime.datetime.now(datetime.timezone.utc)
    start, end = now - datetime.timedelta(days=1), now + datetime.timedelta(days=2)

    ca_key = ec.generate_private_key(ec.SECP256R1())
    ca_name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "Autorita di prova")])
    ca = (x509.CertificateBuilder().subject_name(ca_name).issuer_name(ca_name)
          .public_key(ca_key.public_key()).serial_number(x509.random_serial_number())
          .not_valid_before(start).not_valid_after(end)
          .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
          .add_extension(x509.KeyUsage(digital_signature=True, key_cert_sign=True, crl_sign=True,
                                       content_commitment=False, key_encipherment=False,
                                       data_encipherment=False, key_agreement=False,
                                       encipher_only=False, decipher_only=False), critical=True)
          .add_extension(x509.SubjectKeyIdentifier.from_public_key(ca_key.public_key()),
                         critical=False)
          .sign(ca_key, hashes.SHA256()))

    if host:
        try:
            names = [x509.IPAddress(ipaddress.ip_address(host))]
        except ValueError:
            names = [x509.DNSName(host)]
    else:
        names = [x509.IPAddress(ipaddress.ip_address("127.0.0.1")), x509.DNSName("localhost")]
        host = "127.0.0.1"
    key = ec.generate_private_key(ec.SECP256R1())
    certificate = (
        x509.CertificateBuilder()
        .subject_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, host)]))
        .issuer_name(ca_name).public_key(key.public_key())
        .serial_number(x509.random_serial_number()).not_valid_before(start).not_valid_after(end)
        .add_extension(x509.SubjectAlternativeName(names), critical=False)
        .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
        .add_extension(x509.ExtendedKeyUsage([x509.oid.ExtendedKeyUsageOID.SERVER_AUTH]),
                       critical=False)
        .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(ca_key.public_key()),
                       critical=False)
        .sign(ca_key, hashes.SHA256()))

    pem = serialization.Encoding.PEM
    with open(os.path.join(folder, "ca.pem"), "wb") as out:
        out.write(ca.public_bytes(pem))
    chain = os.path.join(folder, "server-chain.pem")
    private = os.path.join(folder, "server-key.pem")
    with open(chain, "wb") as out:
        out.write(certificate.public_bytes(pem))
    with open(private, "wb") as out:
        out.write(key.private_bytes(pem, serialization.PrivateFormat.PKCS8,
                                    serialization.NoEncryption()))
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(chain, private)
    return context


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def event(self, **fields):
        with open(os.path.join(self.folder, "events.jsonl"), "a", encoding="utf-8") as out:
            out.write(json.dumps(fields) + "\n")

    def message(self, envelope, tls):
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
                   rcpt_tos=list(envelope.rcpt_tos), tls=tls)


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
        self.recorder.message(envelope, encrypted(server))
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
        self.recorder.event(event="auth", mechanism=mechanism, login=login, accepted=ok,
                            tls=encrypted(server))
        # Not "handled": the server itself answers 535 to a refused login.
        return AuthResult(success=ok, handled=False)


class RecordingSMTP(SMTP):
    def __init__(self, *args, recorder, **kwargs):
        super().__init__(*args, **kwargs)
        self.recorder = recorder

    def connection_made(self, transport):
        # Called again on the encrypted transport once STARTTLS is done.
        if self._original_transport is None:
            self.recorder.event(event="connect",
                                tls=transport.get_extra_info("ssl_object") is not None)
        else:
            self.recorder.event(event="starttls")
        super().connection_made(transport)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--tls", choices=["none", "starttls", "implicit"], default="none")
    parser.add_argument("--cert-host", default="")
    args = parser.parse_args()
    context = make_certificates(args.folder, args.cert_host) if args.tls != "none" else None

    recorder = Recorder(args.folder)
    handler = Handler(recorder, args.refuse)
    authenticator = Authenticator(recorder, args.user, args.password) if args.user else None

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    starttls = args.tls == "starttls"

    def factory():
        # STARTTLS as a school's server has it: nothing before the link is secured. A link that
        # is TLS from the start is secured already.
        return RecordingSMTP(handler, recorder=recorder, hostname="loopback.test",
                             authenticator=authenticator, auth_required=False,
                             auth_require_tls=starttls, decode_data=False,
                             tls_context=context if starttls else None,
                             require_starttls=starttls)

    server = loop.run_until_complete(
        loop.create_server(factory, sock=listener,
                           ssl=context if args.tls == "implicit" else None))
    print("PORT %d" % listener.getsockname()[1], flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    sys.exit(main())
