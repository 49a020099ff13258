/*
 * Turns the argument list into settings for the server and the store. One pass reads the options
 * and stops at the first error; checks that need the whole line follow the loop and leave an
 * earlier error in place. Callers have to look at error and help before using the rest, because
 * the other fields are filled in as far as parsing got.
 */
#include "leaderboard/service/ServiceCommandLine.h"

#include "leaderboard/service/Validation.h"
#include "platform/storage/DataFolder.h"

#include <fmt/format.h>

#include <charconv>

namespace tarnhold::leaderboard {

std::string ServiceUsage() {
    return "usage: tarnhold-leaderboard --public-key KEY [options]\n"
           "  --public-key KEY   a leaderboard to serve (repeatable; other keys are refused)\n"
           "  --port PORT        port to listen on (default 0: a free port, printed on the first line)\n"
           "  --bind ADDR        address to listen on (default 127.0.0.1)\n"
           "  --data-dir DIR     folder of the SQLite file leaderboard.db (default: the game's data folder)\n"
           "  --redis HOST:PORT  keep the leaderboards in Redis instead (shared by several instances)\n"
           "  --help             this text\n";
}

ServiceCommandLine ParseServiceCommandLine(std::span<const char* const> args) {
    ServiceCommandLine out;
    std::optional<std::filesystem::path> dataDir;
    for (std::size_t i = 0; i < args.size() && out.error.empty(); ++i) {
        const std::string arg = args[i];
        // Takes the next argument and moves i past it, so that the loop does not read it as an
        // option. Whatever follows is taken, even --bind after --port. At the end of the line it
        // sets error and returns nothing, which skips the caller's branch.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                out.error = arg + " needs a value";
                return std::nullopt;
            }
            return std::string(args[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--port") {
            if (auto v = value()) {
                int port = -1;
                auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), port);
                // The end check refuses trailing text such as 80x, and an empty value fails in ec.
                // Zero passes because it asks for a free port.
                if (ec != std::errc() || end != v->data() + v->size() || port < 0 || port > 65535)
                    out.error = fmt::format("--port '{}' is not a number from 0 to 65535", *v);
                else
                    out.server.port = port;
            }
        } else if (arg == "--bind") {
            if (auto v = value()) {
                if (v->empty())
                    out.error = "--bind needs an address";
                else
                    out.server.bind = *v;
            }
        } else if (arg == "--data-dir") {
            if (auto v = value()) {
                if (v->empty())
                    out.error = "--data-dir needs a folder";
                else
                    dataDir = *v;
            }
        } else if (arg == "--public-key") {
            if (auto v = value()) {
                // CheckPublicKey yields something when the key is bad. Good keys add up over
                // repeated options, whereas a repeated --port keeps the last value.
                if (CheckPublicKey(*v))
                    out.error = fmt::format("--public-key '{}' may only hold letters, digits, '-' and '_' (at most 64)", *v);
                else
                    out.server.publicKeys.push_back(*v);
            }
        } else if (arg == "--redis") {
            if (auto v = value()) {
                out.store.redis = ParseRedisAddress(*v);
                if (!out.store.redis) out.error = fmt::format("--redis '{}' is not HOST:PORT", *v);
            }
        } else {
            out.error = fmt::format("unknown argument '{}'", arg);
        }
    }
    // A line with just --help is usable, so it needs no key.
    if (out.error.empty() && !out.help && out.server.publicKeys.empty())
        out.error = "no leaderboard to serve: give --public-key KEY";
    // dataDir is kept as an optional until here because only an unset value tells the default
    // folder from one that was asked for.
    if (out.error.empty() && dataDir && out.store.redis) out.error = "--data-dir and --redis exclude each other";
    out.store.dataDir = platform::DataFolder::Resolve(dataDir);
    return out;
}

}  // namespace tarnhold::leaderboard
