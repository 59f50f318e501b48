# Doxygen filter for README.md, the reference's main page: gives every
# section heading outside a code block the anchor GitHub gives it (lower case,
# punctuation dropped, spaces as hyphens, "-1", "-2"... for repeats), so that
# links such as [Windows](#windows) resolve in the reference as on GitHub.
/^```/ { fenced = !fenced }
!fenced && /^##+ / && !/\{#[^}]*\}[ \t]*$/ {
    text = $0
    sub(/^##+ +/, "", text)
    slug = tolower(text)
    gsub(/[^a-z0-9 _-]/, "", slug)
    gsub(/ /, "-", slug)
    if (slug in seen) { slug = slug "-" ++seen[slug] } else { seen[slug] = 0 }
    print $0 " {#" slug "}"
    next
}
{ print }
