/*
 * Forms text for binkd: node lines are built in the caller's buffer and measured against the line
 * limit, while a list's comments go straight to a stream.
 */
#include "binkd_lines.h"

#include <cstring>

#include "network_domain.h"
#include "node_address.h"
#include "text_builder.h"

bool isBinkdDomain(const char *domain) {
    return isNetworkDomain(domain) && std::strlen(domain) <= BINKD_DOMAIN_LIMIT;
}

bool makeNodeLine(char (&line)[NODE_LINE_SIZE], std::size_t *length, int32_t zone, int32_t net,
                  int32_t node, const char *domain, const char *hosts, std::size_t hostsLength,
                  bool tooLong) {
    TextBuilder text = textBuilderOf(line);
    appendText(&text, "node ");
    appendAddress(&text, zone, net, node, domain);
    appendBytes(&text, " ", 1);
    appendBytes(&text, hosts, hostsLength);
    *length = text.used;
    // Hosts that did not fit were left out earlier, so the length alone could pass a line with
    // some missing; *length is set either way.
    return !tooLong && text.used <= BINKD_LINE_LIMIT;
}

void writeListComments(FILE *out, const char *displayName, const char *domain, std::size_t systems,
                       int32_t lowestZone) {
    std::fprintf(out, "# binkd node lines from %s (%s): %zu %s\n", displayName, domain, systems,
                 systems == 1 ? "system" : "systems");
    // <outbound> is written literally.
    std::fprintf(out, "# domain %s <outbound> %d\n", domain, static_cast<int>(lowestZone));
}
