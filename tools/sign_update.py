#!/usr/bin/env python3
"""Signs a release for the launcher's self-installing update (docs/updates.md).

  python3 tools/sign_update.py KEY.pem FILE
      prints the `sig` of FILE: base64 of the raw 64-byte ECDSA P-256 signature r||s over the
      SHA-256 of the file, as the version reply carries it
  python3 tools/sign_update.py --new-key KEY.pem
      makes a new P-256 private key in KEY.pem (refuses to overwrite one) and prints its public
      key as the launcher's build takes it (-DUpdatePublicKey=...): 128 hex digits, X then Y
  python3 tools/sign_update.py --public-key KEY.pem
      prints that public key of an existing private key

Keep the private key off the build machines that anyone else can reach; only the public key goes
into the build.
"""

import base64
import os
import sys

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.asymmetric.utils import decode_dss_signature


def load_key(path):
    with open(path, "rb") as f:
        key = serialization.load_pem_private_key(f.read(), password=None)
    if not isinstance(key, ec.EllipticCurvePrivateKey) or key.curve.name != "secp256r1":
        raise SystemExit("sign_update: %s is no P-256 private key" % path)
    return key


def public_hex(key):
    numbers = key.public_key().public_numbers()
    return (numbers.x.to_bytes(32, "big") + numbers.y.to_bytes(32, "big")).hex().upper()


def new_key(path):
    key = ec.generate_private_key(ec.SECP256R1())
    pem = key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                            serialization.NoEncryption())
    # Readable by its owner only, and never over an existing key.
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(fd, "wb") as f:
        f.write(pem)
    return key


def sign_bytes(key, data):
    """The `sig` text of `data`."""
    r, s = decode_dss_signature(key.sign(data, ec.ECDSA(hashes.SHA256())))
    return base64.b64encode(r.to_bytes(32, "big") + s.to_bytes(32, "big")).decode("ascii")


def sign_file(key_path, file_path):
    with open(file_path, "rb") as f:
        return sign_bytes(load_key(key_path), f.read())


def main(argv):
    if len(argv) == 2 and argv[0] == "--new-key":
        print(public_hex(new_key(argv[1])))
    elif len(argv) == 2 and argv[0] == "--public-key":
        print(public_hex(load_key(argv[1])))
    elif len(argv) == 2 and not argv[0].startswith("--"):
        print(sign_file(argv[0], argv[1]))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
