#!/usr/bin/env bash
# Writes the certificates of the ticker download tests into DIR:
#   trusted-ca.pem                        an authority that only those tests trust
#   trusted-server.pem, trusted-server.key    127.0.0.1, signed by it
#   untrusted-ca.pem                      an authority that nobody trusts
#   untrusted-server.pem, untrusted-server.key  127.0.0.1, signed by that one
# The tests run it into a fresh scratch directory each time, so no key is
# ever committed and nothing expires. EC P-256 keys, valid for two days.
set -euo pipefail
dir=${1:?usage: make-test-certs.sh DIR}
cd "$dir"

for name in trusted untrusted; do
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -keyout "$name-ca.key" -out "$name-ca.pem" -days 2 \
    -subj "/CN=Quillrush ticker test $name CA" \
    -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -keyout "$name-server.key" -out "$name-server.csr" -subj "/CN=127.0.0.1" 2>/dev/null
  printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
    "extendedKeyUsage=serverAuth" "subjectAltName=IP:127.0.0.1" > "$name-server.ext"
  openssl x509 -req -in "$name-server.csr" -CA "$name-ca.pem" -CAkey "$name-ca.key" \
    -CAcreateserial -days 2 -extfile "$name-server.ext" -out "$name-server.pem" 2>/dev/null
  rm -f "$name-ca.key" "$name-server.csr" "$name-server.ext" "$name-ca.srl"
done
