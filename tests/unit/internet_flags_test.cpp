// The Internet addresses of an entry's flags, as sysops write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internet_flags.h"

namespace {

// Runs flag strings through the walk of internet_flags.h and compares the addresses it yields, in
// order, with lists written out by hand. decode walks without unknown hosts and keeps protocol,
// host and port; sources walks with them and adds where each host came from. Both start a walk,
// call nextInternetAddress until it returns false and copy each result before the next call. The
// last two tests use no walk: they check the address in a phone field and the test for domain
// names.
struct Address {
    std::string protocol, host;
    int32_t port;
    // Hosts are compared byte for byte, so letter case and a final dot count: "evg33.ru." and
    // "evg33.ru" are different addresses here.
    bool operator==(const Address &other) const {
        return protocol == other.protocol && host == other.host && port == other.port;
    }
};

std::ostream &operator<<(std::ostream &out, const Address &address) {
    return out << address.protocol << "://" << address.host << ":" << address.port;
}

// The default name is two words and so no domain name: a test that passes flags alone gets hosts
// from the flags alone.
std::vector<Address> decode(const char *flags, const char *name = "Some BBS") {
    InternetWalk walk;
    // With false, a flag for which nothing names a host is left out: "IBN,ITN:23" under the
    // default name decodes to an empty list.
    startInternetWalk(&walk, flags, name, false);
    InternetAddress address;
    std::vector<Address> decoded;
    // One InternetAddress is passed to every call, so its host is copied into a string of its own
    // before the next turn.
    while (nextInternetAddress(&walk, &address))
        decoded.push_back({address.protocol, std::string(address.host), address.port});
    return decoded;
}

// The same with the sources of the hosts, unknown hosts included.
std::vector<std::string> sources(const char *flags, const char *name) {
    // Indexed by address.source, so the order must follow the values of that enumeration. A source
    // added or moved there needs the same change here, or the tests report the wrong word or read
    // past the array.
    static const char *const kNames[] = {"flag", "ina", "name", "none"};
    InternetWalk walk;
    // With true, a flag without any host is still yielded, with an empty host and its port.
    startInternetWalk(&walk, flags, name, true);
    InternetAddress address;
    std::vector<std::string> found;
    while (nextInternetAddress(&walk, &address)) {
        // An empty host leaves nothing between the blank and the colon, as in "binkp :24554 none".
        found.push_back(std::string(address.protocol) + " " + std::string(address.host) + ":" +
                        std::to_string(address.port) + " " + kNames[address.source]);
    }
    return found;
}

// A flag's own host comes first, then the hosts of every INA or IP flag, then the system name if
// it is a domain name. The port is the flag's own, else the one INA gives with that host, else the
// protocol's default. So ITN with INA:a.example.org:2323 and INA:b.example.org gives port 2323 on
// the first host and 23 on the second.
TEST(InternetFlags, DecodesTheFormsOfRealLists) {
    const struct {
        const char *title;
        const char *flags;
        const char *name;
        // Order matters: the protocol flags as they stand in the list, and within each flag the
        // INA hosts as they stand.
        std::vector<Address> expected;
    } cases[] = {
        {"a host alone", "CM,IBN:bbs.example.org", "", {{"binkp", "bbs.example.org", 24554}}},
        {"a port alone takes INA's host",
         "IBN:24555,INA:bbs.example.org",
         "",
         {{"binkp", "bbs.example.org", 24555}}},
        {"host and port", "IBN:bbs.example.org:24556", "", {{"binkp", "bbs.example.org", 24556}}},
        {"the highest port",
         "IBN:bbs.example.org:65535",
         "",
         {{"binkp", "bbs.example.org", 65535}}},
        {"INA with a port serves every flag that names none",
         "IBN,ITN:2323,INA:hub.example.us:24556",
         "",
         {{"binkp", "hub.example.us", 24556}, {"telnet", "hub.example.us", 2323}}},
        {"every INA host, in their order",
         "IBN,INA:first.example.org,INA:second.example.org",
         "",
         {{"binkp", "first.example.org", 24554}, {"binkp", "second.example.org", 24554}}},
        {"each flag that names no host with each INA host, each with its own port",
         "IBN:24555,ITN,INA:a.example.org:2323,INA:b.example.org",
         "",
         {{"binkp", "a.example.org", 24555},
          {"binkp", "b.example.org", 24555},
          {"telnet", "a.example.org", 2323},
          {"telnet", "b.example.org", 23}}},
        {"a flag that names its host takes no INA host or port",
         "IBN:own.example.org,ITN,INA:ina.example.org:2323",
         "",
         {{"binkp", "own.example.org", 24554}, {"telnet", "ina.example.org", 2323}}},
        {"IP, the older spelling of INA, beside it",
         "IBN,IP:ip.example.org,ina:ina.example.org",
         "",
         {{"binkp", "ip.example.org", 24554}, {"binkp", "ina.example.org", 24554}}},
        {"a bare IP flag names no host",
         "IBN,IP,INA:bbs.example.org",
         "bbs.example.com",
         {{"binkp", "bbs.example.org", 24554}}},
        {"hosts with a final dot",
         "IBN:evg33.ru.,ITN:telnet.example.org.:2323,INA:fido.pluto.net.ru.,IFC",
         "",
         {{"binkp", "evg33.ru.", 24554},
          {"telnet", "telnet.example.org.", 2323},
          {"ifcico", "fido.pluto.net.ru.", 60179}}},
        {"an INA that names no host gives way to the next",
         "IBN,INA:,INA:good.example.org",
         "",
         {{"binkp", "good.example.org", 24554}}},
        {"flag names in any letter case",
         "ibn,Itn:23,ina:bbs.example.org",
         "",
         {{"binkp", "bbs.example.org", 24554}, {"telnet", "bbs.example.org", 23}}},
        {"a telnet URL gives its host",
         "ITN:telnet://bbs.example.org",
         "",
         {{"telnet", "bbs.example.org", 23}}},
        {"a telnet URL with a port and a path",
         "ITN:telnet://bbs.example.org:2323/",
         "",
         {{"telnet", "bbs.example.org", 2323}}},
        {"IPv6 in brackets, without them",
         "IBN:[2001:db8::1]",
         "",
         {{"binkp", "2001:db8::1", 24554}}},
        {"IPv6 in brackets with a port",
         "IBN:[2001:db8::1]:24555",
         "",
         {{"binkp", "2001:db8::1", 24555}}},
        {"IPv6 without brackets is taken whole",
         "IBN:2001:db8::7",
         "",
         {{"binkp", "2001:db8::7", 24554}}},
        {"IPv4", "IFC:192.0.2.7", "", {{"ifcico", "192.0.2.7", 60179}}},
        {"every service and its default port",
         "IBN,IFC,ITN,IVM,IFT,INA:b.example.org",
         "",
         {{"binkp", "b.example.org", 24554},
          {"ifcico", "b.example.org", 60179},
          {"telnet", "b.example.org", 23},
          {"vmodem", "b.example.org", 3141},
          {"ftp", "b.example.org", 21}}},
        {"an empty value is the flag alone",
         "IBN:,INA:b.example.org",
         "",
         {{"binkp", "b.example.org", 24554}}},
        {"a system name that is a domain name",
         "IBN",
         "bbs.example.com",
         {{"binkp", "bbs.example.com", 24554}}},
        {"a system name for each flag that names no host",
         "IBN:24555,IBN:own.example.org,ITN",
         "bbs.example.com",
         {{"binkp", "bbs.example.com", 24555},
          {"binkp", "own.example.org", 24554},
          {"telnet", "bbs.example.com", 23}}},
        {"a system name that is an IPv4 address",
         "ITN",
         "192.0.2.1",
         {{"telnet", "192.0.2.1", 23}}},
        {"INA before the system name",
         "IBN,INA:ina.example.org",
         "bbs.example.com",
         {{"binkp", "ina.example.org", 24554}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(decode(c.flags, c.name), c.expected);
    }
}

// A value that is refused drops its flag and is not replaced by a default:
// "IBN:0,INA:bbs.example.org" yields nothing, although INA names a host and binkp has a default
// port. A final dot is taken in a flag's host but not in a system name, since names such as
// "A.C.E." end in one too.
TEST(InternetFlags, GivesNoAddressForWhatIsNoHostOrPort) {
    const struct {
        const char *title;
        const char *flags;
        const char *name;
    } cases[] = {
        {"a port of 65536", "IBN:bbs.example.org:65536", ""},
        {"a port of 99999", "IBN:bbs.example.org:99999", ""},
        {"a port of 0", "IBN:0,INA:bbs.example.org", ""},
        {"a port of -1", "IBN:bbs.example.org:-1", ""},
        {"a port of letters", "IBN:bbs.example.org:abc", ""},
        {"a host beginning with a hyphen", "IBN:-1", ""},
        {"a label ending in a hyphen", "IBN:bbs-.example.org", ""},
        {"a last label ending in a hyphen", "IBN:bbs.example-", ""},
        {"no host at all", "IBN,ITN:23", ""},
        {"a system name of two words", "IBN", "Some BBS"},
        {"a system name of one label", "IBN", "localhost"},
        {"a system name with a numeric top label", "IBN", "1.2.3.999"},
        {"an unclosed bracket", "IBN:[2001:db8::1", ""},
        {"no protocol flag", "CM,XA,INA:bbs.example.org", ""},
        {"a longer flag name", "IBNX:bbs.example.org", ""},
        {"a longer INA", "IBN,INAX:bbs.example.org", ""},
        {"a longer IP", "IBN,IPX:bbs.example.org,IP6:bbs.example.org", ""},
        {"a dot alone", "IBN:.,INA:.", ""},
        {"two final dots", "IBN:evg33.ru..", ""},
        {"an IPv4 address with a final dot", "IBN:192.0.2.1.", ""},
        {"a system name with a final dot", "IBN", "A.C.E."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // An empty vector is expected for every case, so a single address of any kind fails it.
        EXPECT_EQ(decode(c.flags, c.name), std::vector<Address>{});
    }
}

TEST(InternetFlags, GivesEveryAddressOfManyFlags) {
    // More protocol flags than a walk keeps from its first pass.
    std::string flags = "INA:a.example.org,INA:b.example.org";
    // Each flag has its own port, counted from 24001, so an address in the result tells which flag
    // it came from.
    for (int i = 1; i <= INTERNET_KEPT_FLAGS + 36; ++i)
        flags += ",IBN:" + std::to_string(24000 + i);
    std::vector<Address> decoded = decode(flags.c_str());
    // Two INA hosts make two addresses per flag. The assertion ends the test on a wrong count,
    // before the indexing below could run past the vector.
    ASSERT_EQ(decoded.size(), std::size_t{2 * (INTERNET_KEPT_FLAGS + 36)});
    // The first address of the first flag past the kept ones. The port is written for 64 kept
    // flags: index 128 belongs to flag 65, hence 24065, and the last of the 100 flags has 24100.
    // Another value of INTERNET_KEPT_FLAGS needs new numbers here.
    EXPECT_EQ(decoded[2 * INTERNET_KEPT_FLAGS], (Address{"binkp", "a.example.org", 24065}));
    EXPECT_EQ(decoded.back(), (Address{"binkp", "b.example.org", 24100}));
}

// The mailer's node lines need to know where each host came from, and the
// port of a flag for which nothing names a host.
TEST(InternetFlags, TellsWhereEachHostComesFrom) {
    // The last case shows that a refused value differs from a missing host: even with unknown
    // hosts asked for, "IBN:bad_host,IBN:0" gives nothing, while a plain IBN gives its port with
    // "none".
    const struct {
        const char *title;
        const char *flags;
        const char *name;
        std::vector<std::string> expected;
    } cases[] = {
        {"the flag's own, then INA's",
         "IBN:own.example.org,IBN:24555,INA:ina.example.org",
         "",
         {"binkp own.example.org:24554 flag", "binkp ina.example.org:24555 ina"}},
        {"the system name's", "IBN:24555", "bbs.example.com", {"binkp bbs.example.com:24555 name"}},
        {"none: the port alone",
         "IBN,ITN:2323",
         "Some BBS",
         {"binkp :24554 none", "telnet :2323 none"}},
        {"a flag that is no address gives nothing", "IBN:bad_host,IBN:0", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(sources(c.flags, c.name), c.expected);
    }
}

// However many protocol flags give no address, the later ones still may,
// and an INA flag after them all still names their host.
TEST(InternetFlags, ReadsPastManyFlagsThatGiveNone) {
    std::string flags;
    // The underscore makes each of these hosts invalid, and 300 is well past the number of flags a
    // walk keeps.
    for (int i = 0; i < 300; ++i)
        flags += "IBN:bad_host,";
    flags += "IBN:24555,ITN:telnet.example.org,INA:bbs.example.org";
    // The binkp address needs the INA flag at the very end of the text, yet comes first, because
    // results follow the protocol flags.
    EXPECT_EQ(decode(flags.c_str()), (std::vector<Address>{{"binkp", "bbs.example.org", 24555},
                                                           {"telnet", "telnet.example.org", 23}}));
}

// The field must be "000-" and then exactly four numbers of one to three digits, each at most 255.
// Leading zeros are dropped and the digits read as decimal, so 064 becomes 64. Four zeros are
// refused as an address.
TEST(InternetFlags, ReadsTheAddressOfAPhoneField) {
    const struct {
        const char *phone;
        const char *expected; // "" for none
    } cases[] = {
        {"000-69-55-228-237", "69.55.228.237"},
        {"000-064-120-173-228", "64.120.173.228"},
        {"000-0-0-0-1", "0.0.0.1"},
        {"000-255-255-255-255", "255.255.255.255"},
        {"000-0-0-0-0", ""},
        {"000-256-1-1-1", ""},
        {"000-1-1-1", ""},
        {"000-1-1-1-1-1", ""},
        {"000-1-1-1-0001", ""},
        {"000-1--1-1", ""},
        {"000-1-1-1-1x", ""},
        {"00-69-55-228-237", ""},
        {"000-000-000-0000", ""},
        {"49-30-555-0245", ""},
        {"-Unpublished-", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.phone);
        char text[IPV4_TEXT_SIZE];
        EXPECT_EQ(phoneFieldAddress(c.phone, text), c.expected[0] != '\0');
        // Checked after a refusal too: the array starts uninitialized, so phoneFieldAddress has to
        // write an empty text into it even when it returns false.
        EXPECT_STREQ(text, c.expected);
    }
}

TEST(InternetFlags, TellsDomainNames) {
    const struct {
        const char *text;
        bool expected;
    } cases[] = {
        {"bbs.example.com", true}, {"192.0.2.1", true},
        {"a-b.example", true},     {"example", false},
        {"-a.example.com", false}, {"a..example", false},
        {"a.example.", false},     {"Some BBS", false},
        {"1.2.3.4.5", false},      {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isDnsHostName(c.text), c.expected);
    }
}

} // namespace
