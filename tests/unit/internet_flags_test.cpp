// The Internet addresses of an entry's flags, as sysops write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internet_flags.h"

namespace {

struct Address {
    std::string protocol, host;
    int32_t port;
    bool operator==(const Address &other) const {
        return protocol == other.protocol && host == other.host && port == other.port;
    }
};

std::ostream &operator<<(std::ostream &out, const Address &address) {
    return out << address.protocol << "://" << address.host << ":" << address.port;
}

std::vector<Address> decode(const char *flags, const char *name = "Some BBS") {
    InternetAddress addresses[INTERNET_MAX_ADDRESSES];
    int count = decodeInternetFlags(flags, name, addresses);
    std::vector<Address> decoded;
    for (int i = 0; i < count; ++i)
        decoded.push_back({addresses[i].protocol, addresses[i].host, addresses[i].port});
    return decoded;
}

TEST(InternetFlags, DecodesTheFormsOfRealLists) {
    const struct {
        const char *title;
        const char *flags;
        const char *name;
        std::vector<Address> expected;
    } cases[] = {
        {"a host alone", "CM,IBN:bbs.example.org", "", {{"binkp", "bbs.example.org", 24554}}},
        {"a port alone takes INA's host",
         "IBN:24555,INA:bbs.example.org",
         "",
         {{"binkp", "bbs.example.org", 24555}}},
        {"host and port", "IBN:bbs.example.org:24556", "", {{"binkp", "bbs.example.org", 24556}}},
        {"INA with a port serves every flag that names none",
         "IBN,ITN:2323,INA:hub.example.us:24556",
         "",
         {{"binkp", "hub.example.us", 24556}, {"telnet", "hub.example.us", 2323}}},
        {"the first INA wins",
         "IBN,INA:first.example.org,INA:second.example.org",
         "",
         {{"binkp", "first.example.org", 24554}}},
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

TEST(InternetFlags, GivesNoAddressForWhatIsNoHostOrPort) {
    const struct {
        const char *title;
        const char *flags;
        const char *name;
    } cases[] = {
        {"a port of 99999", "IBN:bbs.example.org:99999", ""},
        {"a port of 0", "IBN:0,INA:bbs.example.org", ""},
        {"a port of -1", "IBN:bbs.example.org:-1", ""},
        {"a port of letters", "IBN:bbs.example.org:abc", ""},
        {"a host beginning with a hyphen", "IBN:-1", ""},
        {"no host at all", "IBN,ITN:23", ""},
        {"a system name of two words", "IBN", "Some BBS"},
        {"a system name of one label", "IBN", "localhost"},
        {"a system name with a numeric top label", "IBN", "1.2.3.999"},
        {"an unclosed bracket", "IBN:[2001:db8::1", ""},
        {"no protocol flag", "CM,XA,INA:bbs.example.org", ""},
        {"a longer flag name", "IBNX:bbs.example.org", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(decode(c.flags, c.name), std::vector<Address>{});
    }
}

TEST(InternetFlags, StopsAtItsCapOfAddresses) {
    std::string flags = "INA:bbs.example.org";
    for (int i = 1; i <= INTERNET_MAX_ADDRESSES + 4; ++i)
        flags += ",IBN:" + std::to_string(24000 + i);
    std::vector<Address> decoded = decode(flags.c_str());
    ASSERT_EQ(decoded.size(), static_cast<std::size_t>(INTERNET_MAX_ADDRESSES));
    EXPECT_EQ(decoded.back().port, 24000 + INTERNET_MAX_ADDRESSES);
}

// However many protocol flags give no address, the later ones still may,
// and an INA flag after them all still names their host.
TEST(InternetFlags, ReadsPastManyFlagsThatGiveNone) {
    std::string flags;
    for (int i = 0; i < 300; ++i)
        flags += "IBN:bad_host,";
    flags += "IBN:24555,ITN:telnet.example.org,INA:bbs.example.org";
    EXPECT_EQ(decode(flags.c_str()), (std::vector<Address>{{"binkp", "bbs.example.org", 24555},
                                                           {"telnet", "telnet.example.org", 23}}));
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
        EXPECT_EQ(isDomainName(c.text), c.expected);
    }
}

} // namespace
