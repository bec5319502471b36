-- wrk: every request is a display unit's "check" for the main unit F1.
wrk.method = "POST"
wrk.path = "/kestrova"
wrk.headers["Content-Type"] = "text/xml"
wrk.body = [[<?xml version='1.0'?>
<methodCall>
<methodName>check</methodName>
<params>
<param>
<value><string>F1</string></value>
</param>
</params>
</methodCall>
]]
