#!/bin/bash
# Checks the dynamic symbols a TarnLink shared library defines against its
# public interface: the C++ names of its part of namespace TarnLink (with
# their type information, vtables and thunks) and its tl_ functions. A
# standard-library or Asio instance among them would bind a host's own copy
# to the library's; a unique symbol (nm type "u") would keep the library
# loaded after dlclose.
#
# Usage: check_exported_symbols.sh <nm> <library> core|virtual|net
set -euo pipefail
nm=$1
library=$2
part=$3

# Per part: the C++ names it owns, the C names it owns, and names that must be
# there (a library that exported nothing would otherwise pass).
case "$part" in
core)
    cxx='^TarnLink::'
    cxx_not='^TarnLink::(Net::|TarnVirtualDevice|VirtualFault)'
    c='^tl_[A-Za-z0-9_]+$'
    c_not='^tl_(tcp_conduit|device_server|virtual_device|packet_log)_'
    required=('tl_initialize' 'tl_terminate' 'TarnLink::TarnCommandFactory::Initialize()'
              'typeinfo for TarnLink::VariantImpl::bad_variant_cast' 'vtable for TarnLink::TarnConduit')
    ;;
virtual)
    cxx='^TarnLink::(TarnVirtualDevice|VirtualFault)'
    cxx_not='^$'
    c='^tl_(virtual_device|packet_log)_[A-Za-z0-9_]+$'
    c_not='^$'
    required=('tl_virtual_device_new' 'TarnLink::TarnVirtualDevice::TarnVirtualDevice(char const*)'
              'vtable for TarnLink::TarnVirtualDevice')
    ;;
net)
    cxx='^TarnLink::Net::'
    cxx_not='^$'
    c='^tl_(tcp_conduit|device_server)_[A-Za-z0-9_]+$'
    c_not='^$'
    required=('tl_tcp_conduit_new' 'tl_device_server_new' 'TarnLink::Net::DeviceServer::Start()'
              'vtable for TarnLink::Net::TcpConduit')
    ;;
*)
    echo "unknown library part: $part" >&2
    exit 2
    ;;
esac

symbols=$("$nm" -D -C --defined-only "$library" | cut -d' ' -f2-)
if [ -z "$symbols" ]; then
    echo "$library: no dynamic symbols" >&2
    exit 1
fi

failures=0
while IFS= read -r line; do
    type=${line%% *}
    name=${line#* }
    if [ "$type" = u ]; then
        echo "unique symbol (keeps the library loaded): $name"
        failures=$((failures + 1))
        continue
    fi
    # The C++ name a piece of type information, vtable or thunk belongs to.
    owner=$(sed -E 's/^(typeinfo name for|typeinfo for|vtable for|VTT for|non-virtual thunk to|virtual thunk to) //' <<<"$name")
    if [[ "$owner" =~ $cxx && ! "$owner" =~ $cxx_not ]] || [[ "$name" =~ $c && ! "$name" =~ $c_not ]]; then
        continue
    fi
    echo "not part of the $part interface: $name"
    failures=$((failures + 1))
done <<<"$symbols"

names=$(cut -d' ' -f2- <<<"$symbols")
for wanted in "${required[@]}"; do
    if ! grep -qxF -- "$wanted" <<<"$names"; then
        echo "missing from the $part interface: $wanted"
        failures=$((failures + 1))
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$library: $failures symbol(s) wrong" >&2
    exit 1
fi
echo "$library: $(wc -l <<<"$symbols") symbols, all of the $part interface"
