#!/usr/bin/env bash
# Computes the expected enciphered streams of KnownAnswerTest.cpp with the
# OpenSSL command line only: PBKDF2-HMAC-SHA1 key material, AES-ECB over
# little-endian counter blocks 1, 2, 3..., XOR, HMAC-SHA1 cut to 10 bytes.
# Usage: known_answers.sh PASS SALT_HEX DATA_FILE  -> stream as hex
set -euo pipefail
pass=$1 salt=$2 data=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

case ${#pass} in
  [0-9] | [12][0-9] | 3[01]) k=16 ;;
  3[2-9] | 4[0-7]) k=24 ;;
  *) k=32 ;;
esac
material=$(openssl kdf -keylen $((2 * k + 2)) -kdfopt digest:SHA1 -kdfopt "pass:$pass" \
  -kdfopt "hexsalt:$salt" -kdfopt iter:1000 PBKDF2 | tr -d ':\n' | tr 'A-F' 'a-f')
aeskey=${material:0:$((2 * k))}
mackey=${material:$((2 * k)):$((2 * k))}
verifier=${material:$((4 * k)):4}

size=$(stat -c %s "$data")
blocks=$(((size + 15) / 16))
python3 -c "
import sys
for i in range(1, $blocks + 1):
    sys.stdout.buffer.write(i.to_bytes(8, 'little') + bytes(8))" >"$tmp/counters"
openssl enc -aes-$((8 * k))-ecb -nopad -K "$aeskey" -in "$tmp/counters" -out "$tmp/keystream"
python3 -c "
d = open('$data', 'rb').read(); s = open('$tmp/keystream', 'rb').read()
open('$tmp/body', 'wb').write(bytes(a ^ b for a, b in zip(d, s)))"
mac=$(openssl mac -digest SHA1 -macopt "hexkey:$mackey" -in "$tmp/body" HMAC | tr 'A-F' 'a-f')
echo "$salt$verifier$(xxd -p "$tmp/body" | tr -d '\n')${mac:0:20}"
