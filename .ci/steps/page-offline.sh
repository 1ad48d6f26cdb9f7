# The page's table suite in each browser under strace: no connection but to this machine.
# The browsers are started so that they do nothing of their own accord
# (tests/support/browser.py): every socket they or the suite connect or
# send to is a local one or on the loopback, where the drivers listen, and
# none is a DNS server's, whatever its address (a DNS lookup through a
# resolver on the loopback is traffic too). A UDP socket connected and
# sent nothing has reached nothing: Chromium so finds whether IPv6 would
# reach the Internet, and no switch turns that off.
install_missing strace
need_page
trace="$(mktemp -d)"
strace -f -qq -yy --seccomp-bpf -e trace=connect,sendto,sendmsg,sendmmsg -e signal=none \
    -o "$trace/log" ctest --test-dir build --output-on-failure --no-tests=error -FA '.*' -j3 \
    -R '^page_table_(chromium|webkit|firefox)$'
expect "the suites' log under strace: none skipped" \
    "$(cat build/Testing/Temporary/LastTest.log)" lacks '^skipped: '
expect "the trace: the drivers' connections on the loopback" \
    "$(grep -cE 'connect\([0-9]+<TCP.*(127\.0\.0\.1|::1)' "$trace/log" || true)" has '^[1-9]'
# Each call, socket, address and port that reaches beyond the loopback.
expect "the connections and sends beyond the loopback" "$(python3 - "$trace/log" <<'PYTHON'
import ipaddress, re, sys
CALL = re.compile(r"\s*\d+\s+(connect|sendto|sendmsg|sendmmsg)\(\d+(?:<(.+?\])>)?, (.*)")
ADDRESS = re.compile(r'sin6?_port=htons\((\d+)\).*?'
                     r'(?:inet_addr\("([^"]+)"\)|inet_pton\(AF_INET6, "([^"]+)")')
PEER = re.compile(r"->\[?([0-9a-fA-F:.]+?)\]?:(\d+)\]$")
seen = set()
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    call = CALL.match(line)
    if not call:
        continue
    name, socket, rest = call[1], call[2] or "", call[3]
    found = [(v4 or v6, int(port)) for port, v4, v6 in ADDRESS.findall(rest)]
    peer = PEER.search(socket)
    if peer:
        found.append((peer[1], int(peer[2])))
    for address, port in found:
        parsed = ipaddress.ip_address(address)
        parsed = getattr(parsed, "ipv4_mapped", None) or parsed
        if parsed.is_loopback and port != 53:
            continue
        if name == "connect" and socket.startswith("UDP") and port != 53:
            continue
        seen.add(f"{name} {socket.split(':')[0]} {address} port {port}")
print("\n".join(sorted(seen)))
PYTHON
)" = ""
rm -rf "$trace"
