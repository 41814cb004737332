// Script loading: declarations, functions, comments and the folder walk.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "corvane/testing/log_capture.hpp"

#include "corvane/zphm/zephlua.hpp"
#include "zephlua_support.hpp"

namespace corvane {
namespace {

using Body = std::vector<std::string>;

// A declaration line can do two things: enter a dataref in the store and bind a script variable to
// its name. The lines below cover cases where only one of them happens, or neither.
TEST(ZephLuaLoad, DatarefDeclarations) {
    DatarefMap store;
    // Values other than zero tell the two calls apart: create_dataref overwrites its 5 with 0,
    // find_dataref leaves its 6 alone.
    store.set("test/created", 5.0f);
    store.set("test/found", 6.0f);
    const ZephLuaHost host = test::host_from(R"(
local created = create_dataref("test/created", "number")
found = find_dataref("test/found")
a, b = create_dataref("test/pair")
create_dataref("test/bare")
local bad = create_dataref("nodash", "test/second")
local rebound = find_dataref("test/one")
rebound = find_dataref("test/two")
both = create_dataref("test/both") + find_dataref("test/other")
)",
                                             store);
    const ZephLuaScript& s = host.scripts[0];
    EXPECT_EQ(s.variables.at("created"), "test/created");
    EXPECT_EQ(store.get("test/created"), 0.0f);  // created datarefs are (re)set to 0.0
    EXPECT_EQ(s.variables.at("found"), "test/found");
    EXPECT_EQ(store.get("test/found"), 6.0f);  // found ones keep their value
    // "a, b" is not a single identifier, so no variable is bound, yet the dataref is still created
    // and counted.
    EXPECT_FALSE(s.variables.contains("a, b"));
    EXPECT_TRUE(store.contains("test/pair"));
    EXPECT_TRUE(store.contains("test/bare"));
    // The first string has no slash and is refused as a name. The second string is not tried in
    // its place, so the line declares nothing.
    EXPECT_FALSE(s.variables.contains("bad"));
    EXPECT_FALSE(store.contains("test/second"));
    // The later binding of a name replaces the earlier one, while both datarefs still count as
    // declared.
    EXPECT_EQ(s.variables.at("rebound"), "test/two");
    EXPECT_EQ(s.variables.at("both"), "test/both");
    EXPECT_FALSE(store.contains("test/other"));
    // created, found, pair, bare, one, two, both: the first declaration of a line
    EXPECT_EQ(host.declared_dataref_count, 7u);
    // The four are created, found, rebound and both.
    EXPECT_EQ(s.variables.size(), 4u);
}

TEST(ZephLuaLoad, CommandRegistrations) {
    DatarefMap store;
    ZephLuaHost host = test::host_from(R"(
create_command("test/plain", "Plain", on_plain)
create_command("test/inline", "Inline", function(phase, duration) end)
replace_command("test/replaced", on_replaced )
create_command("test/noarg")
create_command("no_slash", "x/y", handler)
create_command("test/both", "x", first) replace_command("test/zzz", second)
)",
                                       store);
    // Seven calls give five commands: "no_slash" is refused although "x/y" follows it, and
    // "test/zzz" is not registered because it is the second call on its line.
    ASSERT_EQ(host.commands.size(), 5u);
    EXPECT_EQ(host.commands.at("test/plain").handler, "on_plain");
    EXPECT_EQ(host.commands.at("test/inline").handler, "");
    EXPECT_EQ(host.commands.at("test/replaced").handler, "on_replaced");
    EXPECT_EQ(host.commands.at("test/noarg").handler, "");
    // The name is taken from the first call on the line but the handler from the end of the line,
    // so the two calls merge into one command.
    EXPECT_EQ(host.commands.at("test/both").handler, "second");
    EXPECT_EQ(host.commands.at("test/plain").script_index, 0u);
    EXPECT_EQ(host.declared_dataref_count, 0u);

    // A later script takes a command over.
    load_zephlua_script(host, "second.lua", R"(create_command("test/plain", "P", other))", store);
    // The entry is replaced as a whole: the index moves along with the handler, as the handler is
    // looked up in the script that registered the command.
    EXPECT_EQ(host.commands.at("test/plain").script_index, 1u);
    EXPECT_EQ(host.commands.at("test/plain").handler, "other");
}

TEST(ZephLuaLoad, FunctionsAndBlockDepth) {
    DatarefMap store;
    const ZephLuaHost host = test::host_from(R"(
function oneline() x = 1 end
function single()
  x = 1
end
local function nested()
  if a then b = 1 end
  for i = 1, 2 do
    while c do
      d = 1
    end
  end
  e = 1
end
function Module.dotted(arg)
  y = 2
end
function looped()
  repeat
    z = 1
  until z
  after_repeat = 1
end
stray = 3
function unterminated()
  w = 1
)",
                                             store);
    const ZephLuaScript& s = host.scripts[0];
    // A function that opens and closes on its header line has no body lines and is not stored.
    EXPECT_FALSE(s.functions.contains("oneline"));
    EXPECT_EQ(s.functions.at("single"), (Body{"x = 1"}));
    // The one-line if opens and closes a block, so the depth stays at 1. The for and while lines
    // raise it to 3, two ends bring it back to 1, and the last end closes the function. Inner ends
    // stay in the body, the closing one does not.
    EXPECT_EQ(s.functions.at("nested"),
              (Body{"if a then b = 1 end", "for i = 1, 2 do", "while c do", "d = 1", "end", "end", "e = 1"}));
    // The key is the whole dotted name, without the parameter list.
    EXPECT_EQ(s.functions.at("Module.dotted"), (Body{"y = 2"}));
    // repeat and until are plain lines: they neither open nor close a block.
    EXPECT_EQ(s.functions.at("looped"), (Body{"repeat", "z = 1", "until z", "after_repeat = 1"}));
    // Being read as a top-level local shows that the function above was closed at the right end.
    EXPECT_EQ(s.locals.at("stray"), 3.0f);
    // The text ends before the closing end, so the collected body is dropped rather than stored in
    // part.
    EXPECT_FALSE(s.functions.contains("unterminated"));
    EXPECT_EQ(s.functions.size(), 4u);
}

TEST(ZephLuaLoad, DoBlockEndClosesTheFunctionEarly) {
    DatarefMap store;
    const ZephLuaHost host = test::host_from(R"(
function early()
  do
    inner = 1
  end
  leaked = 4
end
)",
                                             store);
    const ZephLuaScript& s = host.scripts[0];
    // A bare do does not raise the depth; counting it would count a line such as "while c do"
    // twice. The end after "inner = 1" therefore takes the depth from 1 to 0 and closes the
    // function, and the next line is read as top level.
    EXPECT_EQ(s.functions.at("early"), (Body{"do", "inner = 1"}));
    EXPECT_EQ(s.locals.at("leaked"), 4.0f);
}

TEST(ZephLuaLoad, TopLevelLocalsAndComments) {
    DatarefMap store;
    // The lines end in CR LF, so the carriage return has to be stripped before a value is read as
    // a number.
    const ZephLuaHost host = test::host_from(
        "-- header comment\r\n"
        "limit = 0.5 -- trailing comment\r\n"
        "   \r\n"
        "local neg = -2.5e1\r\n"
        "if false then\r\n"
        "  hidden = 7\r\n"
        "end\r\n"
        "product = 2 * 3\r\n"
        "alias = limit\r\n"
        "text = \"a--b\"\r\n"
        "arr[1] = 9\r\n"
        "big = 1e39\r\n"
        "last = 1",  // no final line break
        store);
    const ZephLuaScript& s = host.scripts[0];
    EXPECT_EQ(s.locals.at("limit"), 0.5f);
    EXPECT_EQ(s.locals.at("neg"), -25.0f);
    EXPECT_EQ(s.locals.at("hidden"), 7.0f);  // top-level lines have no block structure
    // Loading takes over plain number literals only. It evaluates no expression and looks up no
    // other local, so 2 * 3, a name and a string are all passed over.
    EXPECT_FALSE(s.locals.contains("product"));
    EXPECT_FALSE(s.locals.contains("alias"));
    EXPECT_FALSE(s.locals.contains("text"));
    // The left side is kept as it stands, index included, as the key of the local.
    EXPECT_EQ(s.locals.at("arr[1]"), 9.0f);
    // 1e39 is above the largest float, about 3.4e38, and becomes infinity instead of being
    // refused.
    EXPECT_TRUE(std::isinf(s.locals.at("big")));
    EXPECT_EQ(s.locals.at("last"), 1.0f);
    EXPECT_EQ(s.locals.size(), 6u);
}

TEST(ZephLuaLoad, TextRules) {
    EXPECT_EQ(count_keyword("if a then if b end end)", "if"), 2u);
    // The underscore joins "x_end" into one token, while a parenthesis or a quote ends a token.
    // The word inside the quotes counts too, which gives 2.
    EXPECT_EQ(count_keyword("elseif x_end end) \"end\"", "end"), 2u);
    EXPECT_EQ(count_keyword("endif if_ _if", "if"), 0u);
    EXPECT_EQ(count_keyword("\u00e9if if\u00e9 if", "if"), 1u);  // letters beyond ASCII join tokens

    EXPECT_EQ(zephlua_name_literal(R"(("a/b", "c"))"), "a/b");
    // Only the first string is considered: if it has no slash, or is empty as in the next check, a
    // valid later one does not help.
    EXPECT_FALSE(zephlua_name_literal(R"(("ab", "c/d"))"));
    EXPECT_FALSE(zephlua_name_literal(R"(("", "c/d"))"));
    // Without a closing quote there is no literal.
    EXPECT_FALSE(zephlua_name_literal(R"(("a/b)"));

    EXPECT_EQ(declared_variable_name("local  v ="), "v");
    EXPECT_FALSE(declared_variable_name("a = b = "));  // "a = b" before the last "=" is no identifier
    EXPECT_FALSE(declared_variable_name("v"));
    EXPECT_FALSE(declared_variable_name("x.y ="));

    // Unlike in Lua itself, a digit may come first.
    EXPECT_TRUE(is_zephlua_identifier("9lives"));
    EXPECT_TRUE(is_zephlua_identifier("\u03b1\u0661_"));  // Greek letter, Arabic-Indic digit
    EXPECT_FALSE(is_zephlua_identifier("a-b"));
    // This byte is not valid UTF-8 and so is no letter.
    EXPECT_FALSE(is_zephlua_identifier("\xff"));
}

TEST(ZephLuaLoad, FolderWalkOrderAndExtensions) {
    test::TempDir dir;
    dir.write("b.lua", "function before_physics()\nend\n");
    dir.write("a/z.lua", "x = 1\n");
    dir.write("a/nested/deep/y.LUA", "x = 2\n");
    dir.write("C.Lua", "x = 3\n");
    dir.write("c.txt", "x = 4\n");
    dir.write("d.lua.bak", "x = 5\n");
    dir.write("e.lu", "x = 6\n");
    // To std::filesystem this is a name without an extension, and it is not loaded.
    dir.write(".lua", "x = 7\n");
    dir.write("folder.lua/inside.lua", "x = 8\n");
    dir.write("bad\xff.lua", "x = 9\n");

    DatarefMap store;
    ZephLuaHost host;
    load_zephlua_dir(host, dir.path, store);
    std::vector<std::string> names;
    for (const ZephLuaScript& s : host.scripts) names.push_back(s.name);
    // Byte order of the paths: "C.Lua" < "a" < "b.lua" < "bad\xff.lua" < "folder.lua".
    EXPECT_EQ(names, (std::vector<std::string>{"C.Lua", "y.LUA", "z.lua", "b.lua", "script.lua", "inside.lua"}));
    EXPECT_EQ(host.scripts[0].locals.at("x"), 3.0f);
    EXPECT_EQ(host.scripts[1].locals.at("x"), 2.0f);
    // The 9 shows that "script.lua" is the file with the invalid name.
    EXPECT_EQ(host.scripts[4].locals.at("x"), 9.0f);

    // A missing folder loads nothing.
    ZephLuaHost empty;
    load_zephlua_dir(empty, dir.path / "missing", store);
    EXPECT_TRUE(empty.scripts.empty());
}

TEST(ZephLuaLoad, InvalidUtf8AndSymlinkLoops) {
    test::TempDir dir;
    dir.write("noise.lua", "x = 1\xff\xfe\n\xc3(\nfunction f()\n  y\xff = 2\nend\n");
    // The link points back at its own folder. Following it would find noise.lua again at each
    // level, so the single script expected below shows that it is not followed.
    std::filesystem::create_directory_symlink(dir.path, dir.path / "loop");

    DatarefMap store;
    ZephLuaHost host;
    load_zephlua_dir(host, dir.path, store);
    ASSERT_EQ(host.scripts.size(), 1u);
    const ZephLuaScript& s = host.scripts[0];
    EXPECT_FALSE(s.locals.contains("x"));  // "1\uFFFD\uFFFD" is no number
    // Invalid bytes become U+FFFD and the line stays in the body. The broken lines before it do
    // not keep the function from being found.
    EXPECT_EQ(s.functions.at("f"), (Body{"y\uFFFD = 2"}));
}

TEST(ZephLuaLoad, RefusedScriptsAreSkippedAndNamed) {
    // What can stand under a script's name besides a script: each is passed
    // over, and named once with the reason; a folder so named is still
    // walked. A script with bytes that are no UTF-8 is still text.
    test::TempDir dir;
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    dir.write("a_binary.lua", std::string("\x1bLua\x54\x00\x19\x93\r\n", 10));
    dir.write("b_folder.lua/inside.lua", "x = 1\n");
    // Opening a pipe that has no writer blocks the reader, so the file type has to be checked
    // before the file is opened.
    ASSERT_EQ(::mkfifo((dir.path / "c_pipe.lua").c_str(), 0600), 0);
    // The type of the link's target counts: this device never reports an end, so reading it whole
    // would not finish.
    std::filesystem::create_symlink("/dev/zero", dir.path / "d_zero.lua");
    dir.write("e_latin1.lua", "-- caf\xe9\ny = 2\n");

    // The capture has to exist before the load whose messages it collects.
    test::LogCapture log("corvane");
    DatarefMap store;
    ZephLuaHost host;
    load_zephlua_dir(host, dir.path, store);
    std::vector<std::string> names;
    for (const ZephLuaScript& s : host.scripts) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"inside.lua", "e_latin1.lua"}));
    const auto path = [&](const char* name) { return (dir.path / name).string(); };
    // Comparing the whole list also shows that the loaded e_latin1.lua is not reported and that
    // the messages follow the order of the walk.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  path("a_binary.lua") + ": not a text file",
                                  path("b_folder.lua") + ": not a regular file",
                                  path("c_pipe.lua") + ": not a regular file",
                                  path("d_zero.lua") + ": not a regular file",
                              }));
}

}  // namespace
}  // namespace corvane
