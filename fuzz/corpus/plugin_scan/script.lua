local warn = create_dataref("corvane/test/warn", "number")
-- create_dataref("corvane/test/commented", "number")
create_command("corvane/test/cmd", "Test", handler)
create_dataref("", "number")
