<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Aprs</name>
    <message>
        <source>Latitude beyond 90°</source>
        <translation>纬度超过 90°</translation>
    </message>
    <message>
        <source>Longitude beyond 180°</source>
        <translation>经度超过 180°</translation>
    </message>
    <message>
        <source>Latitude minutes must be below 60</source>
        <translation>纬度的分须小于 60</translation>
    </message>
    <message>
        <source>Longitude minutes must be below 60</source>
        <translation>经度的分须小于 60</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a known filter term</source>
        <translation>&quot;%1&quot; 不是已知的过滤器条件</translation>
    </message>
    <message>
        <source>&quot;%1&quot; should read %2</source>
        <translation>&quot;%1&quot; 应写作 %2</translation>
    </message>
    <message>
        <source>No callsign</source>
        <translation>未填写呼号</translation>
    </message>
    <message>
        <source>The SSID goes in its own box</source>
        <translation>SSID 请填在它自己的框内</translation>
    </message>
    <message>
        <source>%1 is a placeholder: enter your own callsign</source>
        <translation>%1 只是占位呼号：请填写您自己的呼号</translation>
    </message>
    <message>
        <source>Only letters A to Z and digits</source>
        <translation>只能用字母 A 到 Z 和数字</translation>
    </message>
    <message>
        <source>Write the callsign in capitals</source>
        <translation>呼号请用大写字母</translation>
    </message>
    <message>
        <source>At most 6 characters</source>
        <translation>最多 6 个字符</translation>
    </message>
    <message>
        <source>A callsign has at least one letter and one digit</source>
        <translation>呼号至少含一个字母和一个数字</translation>
    </message>
    <message>
        <source>No SSID: pick one from 0 to 15</source>
        <translation>未选 SSID：请从 0 到 15 中选一个</translation>
    </message>
    <message>
        <source>An SSID is a number from 0 to 15</source>
        <translation>SSID 是 0 到 15 的数字</translation>
    </message>
    <message>
        <source>Only the number, without &quot;-&quot; or spaces</source>
        <translation>只填数字，不带 &quot;-&quot; 或空格</translation>
    </message>
    <message>
        <source>No leading zero</source>
        <translation>开头不要加 0</translation>
    </message>
    <message>
        <source>No passcode: the gateway logs in unverified</source>
        <translation>未填写验证码：网关将以未验证身份登录</translation>
    </message>
    <message>
        <source>A passcode is a number from 0 to 32767</source>
        <translation>验证码是 0 到 32767 的数字</translation>
    </message>
    <message>
        <source>Not the passcode of %1</source>
        <translation>不是 %1 的验证码</translation>
    </message>
    <message>
        <source>No position</source>
        <translation>未填写位置</translation>
    </message>
    <message>
        <source>Not checked: not of the form !ddmm.hhN/dddmm.hhE-</source>
        <translation>未检查：格式不是 !ddmm.hhN/dddmm.hhE-</translation>
    </message>
    <message>
        <source>Looks like decimal degrees</source>
        <translation>看起来是十进制度数</translation>
    </message>
    <message>
        <source>Latitude and longitude are both 0</source>
        <translation>纬度和经度都是 0</translation>
    </message>
    <message>
        <source>The symbol table is /, \ or an overlay 0-9 or A-Z, not &quot;%1&quot;</source>
        <translation>符号表应为 / 或 \，或叠加字符 0-9、A-Z，而不是 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>The symbol code is not a printable character</source>
        <translation>符号代码不是可打印字符</translation>
    </message>
    <message>
        <source>PHG direction 9 stands for nothing: 0 is omni, 1 to 8 are 45° steps</source>
        <translation>PHG 方向 9 没有含义：0 为全向，1 到 8 每级 45°</translation>
    </message>
    <message>
        <source>The course goes up to 360</source>
        <translation>航向最大为 360</translation>
    </message>
    <message>
        <source>PHG takes four digits: PHGphgd</source>
        <translation>PHG 后接四位数字：PHGphgd</translation>
    </message>
    <message>
        <source>The comment has %1 characters; %2 fit</source>
        <translation>注释有 %1 个字符；只能容纳 %2 个</translation>
    </message>
    <message>
        <source>No frequency</source>
        <translation>未填写频率</translation>
    </message>
    <message>
        <source>Not a number in MHz</source>
        <translation>不是以 MHz 为单位的数字</translation>
    </message>
    <message>
        <source>Outside the 2 m band (144 to 148 MHz)</source>
        <translation>不在 2 m 波段内（144 到 148 MHz）</translation>
    </message>
    <message>
        <source>Above 146 MHz: outside the 2 m band in Europe, Africa, the Middle East and northern Asia</source>
        <translation>高于 146 MHz：超出欧洲、非洲、中东和亚洲北部的 2 m 波段</translation>
    </message>
    <message>
        <source>Not a usual APRS channel. Usual: %1</source>
        <translation>不是常用的 APRS 频率。常用频率：%1</translation>
    </message>
    <message>
        <source>Not in the list: the device uses %1</source>
        <translation>不在列表中：设备将使用 %1</translation>
    </message>
    <message>
        <source>Not in the list: the device answers %1</source>
        <translation>不在列表中：设备将响应 %1</translation>
    </message>
    <message>
        <source>Not a number from 0 to 255</source>
        <translation>不是 0 到 255 的数字</translation>
    </message>
    <message>
        <source>A mask is ones, then zeros: 255.255.255.0, not 255.0.255.0</source>
        <translation>子网掩码应为连续的 1 后接 0：255.255.255.0，而不是 255.0.255.0</translation>
    </message>
    <message>
        <source>0.0.0.0 cannot be the device&apos;s address</source>
        <translation>0.0.0.0 不能作为设备的地址</translation>
    </message>
    <message>
        <source>%1 is the subnet&apos;s network address</source>
        <translation>%1 是子网的网络地址</translation>
    </message>
    <message>
        <source>%1 is the subnet&apos;s broadcast address</source>
        <translation>%1 是子网的广播地址</translation>
    </message>
    <message>
        <source>The gateway is outside the address&apos;s subnet</source>
        <translation>默认网关不在该地址的子网内</translation>
    </message>
    <message>
        <source>The gateway is the device&apos;s own address</source>
        <translation>默认网关是设备自己的地址</translation>
    </message>
    <message>
        <source>Minutes must be below 60</source>
        <translation>分须小于 60</translation>
    </message>
    <message>
        <source>Seconds must be below 60</source>
        <translation>秒须小于 60</translation>
    </message>
    <message>
        <source>Nothing typed</source>
        <translation>未输入内容</translation>
    </message>
    <message>
        <source>A latitude takes N or S</source>
        <translation>纬度用 N 或 S</translation>
    </message>
    <message>
        <source>A longitude takes E or W</source>
        <translation>经度用 E 或 W</translation>
    </message>
    <message>
        <source>Two hemisphere letters</source>
        <translation>有两个半球字母</translation>
    </message>
    <message>
        <source>A sign or a hemisphere letter, not both</source>
        <translation>正负号和半球字母只能用其一</translation>
    </message>
    <message>
        <source>Type degrees, degrees and minutes, or degrees, minutes and seconds</source>
        <translation>请输入度，或度和分，或度、分和秒</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>&quot;%1&quot; 不是数字</translation>
    </message>
    <message>
        <source>Only the last number may have a fraction</source>
        <translation>只有最后一个数可以带小数</translation>
    </message>
    <message>
        <source>A latitude goes up to 90°</source>
        <translation>纬度最大为 90°</translation>
    </message>
    <message>
        <source>A longitude goes up to 180°</source>
        <translation>经度最大为 180°</translation>
    </message>
    <message>
        <source>omni</source>
        <translation>全向</translation>
    </message>
    <message>
        <source>toward the %1 (%2°)</source>
        <translation>朝%1（%2°）</translation>
    </message>
    <message>
        <source>direction %1 stands for nothing</source>
        <translation>方向 %1 没有含义</translation>
    </message>
    <message>
        <source>%1 W, %2 ft (%3 m), %4 dB, %5</source>
        <translation>%1 W，%2 ft（%3 m），%4 dB，%5</translation>
    </message>
    <message>
        <source>Begins without ! or =</source>
        <translation>开头不是 ! 或 =</translation>
    </message>
    <message>
        <source>Latitude is not in the form ddmm.hhN or ddmm.hhS</source>
        <translation>纬度格式不是 ddmm.hhN 或 ddmm.hhS</translation>
    </message>
    <message>
        <source>Longitude is not in the form dddmm.hhE or dddmm.hhW</source>
        <translation>经度格式不是 dddmm.hhE 或 dddmm.hhW</translation>
    </message>
    <message>
        <source>No symbol code after the longitude</source>
        <translation>经度后面没有符号代码</translation>
    </message>
    <message>
        <source>Latitude and longitude blank a different number of digits</source>
        <translation>纬度和经度用空格隐去的位数不同</translation>
    </message>
    <message>
        <source>northeast</source>
        <translation>东北</translation>
    </message>
    <message>
        <source>east</source>
        <translation>东</translation>
    </message>
    <message>
        <source>southeast</source>
        <translation>东南</translation>
    </message>
    <message>
        <source>south</source>
        <translation>南</translation>
    </message>
    <message>
        <source>southwest</source>
        <translation>西南</translation>
    </message>
    <message>
        <source>west</source>
        <translation>西</translation>
    </message>
    <message>
        <source>northwest</source>
        <translation>西北</translation>
    </message>
    <message>
        <source>north</source>
        <translation>北</translation>
    </message>
    <message>
        <source>Type the latitude</source>
        <translation>请输入纬度</translation>
    </message>
    <message>
        <source>Type the longitude</source>
        <translation>请输入经度</translation>
    </message>
    <message>
        <source>The table is / (primary) or \ (alternate)</source>
        <translation>符号表为 /（主表）或 \（副表）</translation>
    </message>
    <message>
        <source>The code is one character from ! to ~</source>
        <translation>代码是 ! 到 ~ 之间的一个字符</translation>
    </message>
    <message>
        <source>An overlay is a digit or a capital letter</source>
        <translation>叠加字符是一个数字或大写字母</translation>
    </message>
    <message>
        <source>This symbol takes no overlay</source>
        <translation>此符号不能加叠加字符</translation>
    </message>
    <message>
        <source>Power: a number of watts</source>
        <translation>功率：以瓦为单位的数字</translation>
    </message>
    <message>
        <source>Height: a number above average terrain</source>
        <translation>高度：高出平均地面的米数或英尺数</translation>
    </message>
    <message>
        <source>Gain: a number of dB</source>
        <translation>增益：以 dB 为单位的数字</translation>
    </message>
    <message>
        <source>Direction: omni or one of the eight</source>
        <translation>方向：全向或八个方向之一</translation>
    </message>
    <message>
        <source>The WiFi name cannot hold a comma: the device would cut the name there</source>
        <translation>WiFi 名称不能含逗号：设备会在逗号处截断名称</translation>
    </message>
    <message>
        <source>The WiFi name takes at most %1 characters</source>
        <translation>WiFi 名称最多 %1 个字符</translation>
    </message>
    <message>
        <source>The WiFi password takes at most %1 characters</source>
        <translation>WiFi 密码最多 %1 个字符</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot go over the serial line</source>
        <translation>“%1”无法通过串口发送</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds characters the serial line cannot carry: the device would not get it</source>
        <translation>&quot;%1&quot; 含有串口无法传送的字符：设备收不到它</translation>
    </message>
    <message>
        <source>No server to log in to</source>
        <translation>没有可登录的服务器</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a server&apos;s name or address</source>
        <translation>&quot;%1&quot; 不是服务器的名称或地址</translation>
    </message>
    <message>
        <source>No callsign to log in with</source>
        <translation>没有用于登录的呼号</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a callsign to log in with</source>
        <translation>&quot;%1&quot; 不是可用于登录的呼号</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a passcode</source>
        <translation>&quot;%1&quot; 不是验证码</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>没有应答</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: the distance must be above 0 km</source>
        <translation>&quot;%1&quot;：距离必须大于 0 公里</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: latitude and longitude are swapped</source>
        <translation>&quot;%1&quot;：纬度和经度写反了</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: a latitude goes from -90 to 90</source>
        <translation>&quot;%1&quot;：纬度应在 -90 到 90 之间</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: a longitude goes from -180 to 180</source>
        <translation>&quot;%1&quot;：经度应在 -180 到 180 之间</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: the box&apos;s corners are swapped: north, west, then south, east</source>
        <translation>&quot;%1&quot;：区域的角写反了：应依次为北、西、南、东</translation>
    </message>
    <message>
        <source>No symbol code before PHG: this reads as the symbol &quot;%1P&quot; with the comment &quot;%2&quot;</source>
        <translation>PHG 前缺少符号代码：这会被读作符号 &quot;%1P&quot;，注释为 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>No server</source>
        <translation>未填写服务器</translation>
    </message>
    <message>
        <source>A host name or an IPv4 address, without &quot;%1&quot;</source>
        <translation>应为主机名或 IPv4 地址，不带 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>A host name or an IPv4 address, without a path</source>
        <translation>应为主机名或 IPv4 地址，不带路径</translation>
    </message>
    <message>
        <source>A host name or an IPv4 address, without a port: the gateway uses port 14580</source>
        <translation>应为主机名或 IPv4 地址，不带端口：网关使用端口 14580</translation>
    </message>
    <message>
        <source>A server name has no spaces</source>
        <translation>服务器名称不能含空格</translation>
    </message>
    <message>
        <source>An IPv4 address is four numbers from 0 to 255: 192.168.1.10</source>
        <translation>IPv4 地址是四个 0 到 255 的数字：192.168.1.10</translation>
    </message>
    <message>
        <source>A host name holds letters A to Z, digits, &quot;-&quot; and dots: asia.aprs2.net</source>
        <translation>主机名只能含字母 A 到 Z、数字、&quot;-&quot; 和点：asia.aprs2.net</translation>
    </message>
    <message>
        <source>No Tx time</source>
        <translation>未填写发射间隔</translation>
    </message>
    <message>
        <source>The Tx time is a whole number from 0 to 9999</source>
        <translation>发射间隔是 0 到 9999 的整数</translation>
    </message>
    <message>
        <source>The device takes a Tx time from 0 to 9999</source>
        <translation>设备接受的发射间隔为 0 到 9999</translation>
    </message>
    <message>
        <source>%1 hops: many digipeaters drop a path of more than two</source>
        <translation>%1 跳：许多数字中继会丢弃超过两跳的路径</translation>
    </message>
    <message>
        <source>The serial line cannot carry &quot;%1&quot;: the write leaves this setting out</source>
        <translation>串口无法传送 &quot;%1&quot;：写入时将略过此设置</translation>
    </message>
    <message>
        <source>The write leaves out the control characters %1</source>
        <translation>写入时将去掉控制字符 %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>Looking up %1…</source>
        <translation>正在查找 %1…</translation>
    </message>
    <message>
        <source>Connecting to %1, port %2…</source>
        <translation>正在连接 %1，端口 %2…</translation>
    </message>
    <message>
        <source>Connected to %1; waiting for the server to speak…</source>
        <translation>已连接 %1；正在等待服务器应答…</translation>
    </message>
    <message>
        <source>Logging in as %1…</source>
        <translation>正在以 %1 登录…</translation>
    </message>
    <message>
        <source>Verified by %1: the gateway logs in, and what it hears reaches APRS-IS.</source>
        <translation>已由 %1 验证：网关可以登录，它收到的信息会送达 APRS-IS。</translation>
    </message>
    <message>
        <source>Unverified by %1, as passcode -1 asks: the gateway may receive, but sends nothing to APRS-IS.</source>
        <translation>%1 未验证，这正是验证码 -1 的含义：网关可以接收，但不向 APRS-IS 发送任何信息。</translation>
    </message>
    <message>
        <source>Unverified by %1: it does not take passcode %2 for %3. The gateway may receive, but what it hears is not passed on.</source>
        <translation>%1 未验证：它不接受 %3 使用验证码 %2。网关可以接收，但它收到的信息不会被转发。</translation>
    </message>
    <message>
        <source>%1 was not found.</source>
        <translation>找不到 %1。</translation>
    </message>
    <message>
        <source>%1 refused the connection on port %2 at every address.</source>
        <translation>%1 的每个地址都拒绝了端口 %2 上的连接。</translation>
    </message>
    <message>
        <source>No answer when looking up %1.</source>
        <translation>查找 %1 时没有应答。</translation>
    </message>
    <message>
        <source>%1 did not answer on port %2.</source>
        <translation>%1 在端口 %2 上没有应答。</translation>
    </message>
    <message>
        <source>%1 took the connection, but said nothing.</source>
        <translation>%1 接受了连接，但没有发送任何内容。</translation>
    </message>
    <message>
        <source>%1 did not answer the login.</source>
        <translation>%1 没有回应登录。</translation>
    </message>
    <message>
        <source>%1 closed the connection before it answered the login.</source>
        <translation>%1 在回应登录之前关闭了连接。</translation>
    </message>
    <message>
        <source>The login test was cancelled.</source>
        <translation>登录测试已取消。</translation>
    </message>
    <message>
        <source>No filter was sent.</source>
        <translation>未发送过滤器。</translation>
    </message>
    <message>
        <source>This port takes no filter: the server ignores it.</source>
        <translation>此端口不接受过滤器：服务器将忽略它。</translation>
    </message>
    <message>
        <source>The server refused the filter: it cannot read %1.</source>
        <translation>服务器拒绝了过滤器：无法解析 %1。</translation>
    </message>
    <message>
        <source>The server took the filter.</source>
        <translation>服务器接受了过滤器。</translation>
    </message>
    <message>
        <source>Server: %1, port %2</source>
        <translation>服务器：%1，端口 %2</translation>
    </message>
    <message>
        <source>%1: connected</source>
        <translation>%1：已连接</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>Banner: %1</source>
        <translation>欢迎信息：%1</translation>
    </message>
    <message>
        <source>Sent: %1</source>
        <translation>已发送：%1</translation>
    </message>
    <message>
        <source>Filter refused: %1</source>
        <translation>被拒绝的过滤器：%1</translation>
    </message>
    <message>
        <source>Reply: %1</source>
        <translation>回应：%1</translation>
    </message>
    <message>
        <source>Login test: %1</source>
        <translation>登录测试：%1</translation>
    </message>
    <message>
        <source>%1 answered at %2</source>
        <translation>%1 在 %2 应答</translation>
    </message>
</context>
<context>
    <name>AprsChannels</name>
    <message>
        <source>North America</source>
        <translation>北美</translation>
    </message>
    <message>
        <source>Europe, Africa and Russia</source>
        <translation>欧洲、非洲和俄罗斯</translation>
    </message>
    <message>
        <source>China</source>
        <translation>中国</translation>
    </message>
    <message>
        <source>Japan</source>
        <translation>日本</translation>
    </message>
    <message>
        <source>Australia</source>
        <translation>澳大利亚</translation>
    </message>
    <message>
        <source>New Zealand</source>
        <translation>新西兰</translation>
    </message>
    <message>
        <source>Brazil</source>
        <translation>巴西</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>AprsSymbols</name>
    <message>
        <source>House, fixed station</source>
        <translation>房屋，固定台</translation>
    </message>
    <message>
        <source>House with a yagi antenna</source>
        <translation>带八木天线的房屋</translation>
    </message>
    <message>
        <source>Digipeater</source>
        <translation>数字中继</translation>
    </message>
    <message>
        <source>Digipeater with an overlay</source>
        <translation>带叠加字符的数字中继</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>Internet gateway, two-way</source>
        <translation>互联网网关，双向</translation>
    </message>
    <message>
        <source>Internet gateway, receive only</source>
        <translation>互联网网关，仅接收</translation>
    </message>
    <message>
        <source>Internet gateway, transmits one hop</source>
        <translation>互联网网关，发射一跳</translation>
    </message>
    <message>
        <source>Gateway with an overlay</source>
        <translation>带叠加字符的网关</translation>
    </message>
    <message>
        <source>Repeater</source>
        <translation>中继台</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>节点</translation>
    </message>
    <message>
        <source>Weather station</source>
        <translation>气象站</translation>
    </message>
    <message>
        <source>Dish antenna</source>
        <translation>碟形天线</translation>
    </message>
    <message>
        <source>PC user</source>
        <translation>电脑用户</translation>
    </message>
    <message>
        <source>Campground, portable station</source>
        <translation>野营地，便携台</translation>
    </message>
    <message>
        <source>Car</source>
        <translation>汽车</translation>
    </message>
    <message>
        <source>Truck</source>
        <translation>卡车</translation>
    </message>
    <message>
        <source>Large truck (18 wheels)</source>
        <translation>大型卡车（18 轮）</translation>
    </message>
    <message>
        <source>Van</source>
        <translation>厢式车</translation>
    </message>
    <message>
        <source>Jeep</source>
        <translation>吉普车</translation>
    </message>
    <message>
        <source>Recreational vehicle</source>
        <translation>房车</translation>
    </message>
    <message>
        <source>Bus</source>
        <translation>公共汽车</translation>
    </message>
    <message>
        <source>Motorcycle</source>
        <translation>摩托车</translation>
    </message>
    <message>
        <source>Bicycle</source>
        <translation>自行车</translation>
    </message>
    <message>
        <source>Person on foot</source>
        <translation>步行者</translation>
    </message>
    <message>
        <source>Ambulance</source>
        <translation>救护车</translation>
    </message>
    <message>
        <source>Fire engine</source>
        <translation>消防车</translation>
    </message>
    <message>
        <source>Power boat</source>
        <translation>摩托艇</translation>
    </message>
    <message>
        <source>Sailing yacht</source>
        <translation>帆船</translation>
    </message>
    <message>
        <source>Small aircraft</source>
        <translation>小型飞机</translation>
    </message>
    <message>
        <source>Large aircraft</source>
        <translation>大型飞机</translation>
    </message>
    <message>
        <source>Helicopter</source>
        <translation>直升机</translation>
    </message>
    <message>
        <source>Balloon</source>
        <translation>气球</translation>
    </message>
</context>
<context>
    <name>BackupTools</name>
    <message>
        <source>Backups…</source>
        <translation>备份…</translation>
    </message>
    <message>
        <source>Compare with device…</source>
        <translation>与设备比较…</translation>
    </message>
</context>
<context>
    <name>BackupsDialog</name>
    <message>
        <source>&amp;Load into the window</source>
        <translation>载入到窗口(&amp;L)</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>Backups by station and time</source>
        <translation>按电台和时间列出的备份</translation>
    </message>
    <message>
        <source>Station and time</source>
        <translation>电台和时间</translation>
    </message>
    <message>
        <source>Backup shown</source>
        <translation>所显示的备份</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>No backups yet: the settings are kept after every successful &quot;Read data&quot;, in %1.</source>
        <translation>还没有备份：每次 &quot;读取数据&quot; 成功后，设置都会保存在 %1 中。</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>无法读取 &quot;%1&quot;：%2</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>窗口</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>The window holds the settings of the backup of %1.</source>
        <translation>窗口中的设置与 %1 的备份相同。</translation>
    </message>
    <message>
        <source>1 field of the window differs from the backup of %1.</source>
        <translation>窗口中有 1 项与 %1 的备份不同。</translation>
    </message>
    <message>
        <source>%1 fields of the window differ from the backup of %2.</source>
        <translation>窗口中有 %1 项与 %2 的备份不同。</translation>
    </message>
</context>
<context>
    <name>CompareDialog</name>
    <message>
        <source>&amp;Read the device</source>
        <translation>读取设备(&amp;R)</translation>
    </message>
    <message>
        <source>Compare with a &amp;file…</source>
        <translation>与文件比较(&amp;F)…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Compare with device</source>
        <translation>与设备比较</translation>
    </message>
    <message>
        <source>Comparison result</source>
        <translation>比较结果</translation>
    </message>
    <message>
        <source>The window is using the port: compare once its operation has ended.</source>
        <translation>窗口正在使用串口：请等当前操作结束后再比较。</translation>
    </message>
    <message>
        <source>Reading the device on %1…</source>
        <translation>正在读取 %1 上的设备…</translation>
    </message>
    <message>
        <source>The device on %1 was not read: %2</source>
        <translation>未能读取 %1 上的设备：%2</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Compare with a setup file</source>
        <translation>与设置文件比较</translation>
    </message>
    <message>
        <source>Setup files (*.ini)</source>
        <translation>设置文件 (*.ini)</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>无法读取 &quot;%1&quot;：%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a setup file.</source>
        <translation>&quot;%1&quot; 不是设置文件。</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>窗口</translation>
    </message>
    <message>
        <source>The window and %1 hold the same settings.</source>
        <translation>窗口与%1的设置相同。</translation>
    </message>
    <message>
        <source>1 field differs between the window and %1.</source>
        <translation>窗口与%1有 1 项不同。</translation>
    </message>
    <message>
        <source>%1 fields differ between the window and %2.</source>
        <translation>窗口与%2有 %1 项不同。</translation>
    </message>
</context>
<context>
    <name>ComparisonTable</name>
    <message>
        <source>Settings compared</source>
        <translation>设置对比</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Differs</source>
        <translation>差异</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>不同</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>缺少</translation>
    </message>
</context>
<context>
    <name>FieldAssistance</name>
    <message>
        <source>Warning: %1</source>
        <translation>警告：%1</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>提示：%1</translation>
    </message>
    <message>
        <source>Position helper: latitude and longitude as you know them, a symbol, PHG and the comment</source>
        <translation>位置助手：按您熟悉的格式填经纬度，并设置符号、PHG 和注释</translation>
    </message>
    <message>
        <source>Position helper</source>
        <translation>位置助手</translation>
    </message>
    <message>
        <source>What the APRS checks found in %1</source>
        <translation>APRS 检查在%1中发现的问题</translation>
    </message>
    <message>
        <source>Put in the passcode of %1: %2</source>
        <translation>填入 %1 的验证码：%2</translation>
    </message>
    <message>
        <source>Position helper…</source>
        <translation>位置助手…</translation>
    </message>
    <message>
        <source>Usual APRS channels</source>
        <translation>常用 APRS 频率</translation>
    </message>
    <message>
        <source>%1 MHz, %2</source>
        <translation>%1 MHz，%2</translation>
    </message>
    <message>
        <source>%1, and %2 &quot;%3&quot;</source>
        <translation>%1，以及%2 &quot;%3&quot;</translation>
    </message>
    <message>
        <source>%1 (suggested: %2)</source>
        <translation>%1（建议：%2）</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>使用 %1</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdate</name>
    <message>
        <source>Please choose fireware<byte value="xd"/>
</source>
        <translation>请选择固件<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Please choose fireware</source>
        <translation>请选择固件</translation>
    </message>
    <message>
        <source>no firmware image of at least %1 bytes is open</source>
        <translation>没有打开至少 %1 字节的固件文件</translation>
    </message>
    <message>
        <source>Please wait auto update.<byte value="xd"/>
</source>
        <translation>请等待自动升级。<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>it was cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>a new update was started</source>
        <translation>已开始新的升级</translation>
    </message>
    <message>
        <source>reset eeram OK</source>
        <translation>eeram 复位成功</translation>
    </message>
    <message>
        <source>Wait for reset eeram </source>
        <translation>等待 eeram 复位 </translation>
    </message>
    <message>
        <source>Reset eeram fail,Please try again.</source>
        <translation>eeram 复位失败，请重试。</translation>
    </message>
    <message>
        <source>Port is use or no</source>
        <translation>串口被占用或不存在</translation>
    </message>
    <message>
        <source>Wait for update<byte value="xd"/>
</source>
        <translation>等待升级<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>the loader did not answer</source>
        <translation>引导程序没有应答</translation>
    </message>
    <message>
        <source>the device did not answer for 10 seconds</source>
        <translation>设备 10 秒内没有应答</translation>
    </message>
    <message>
        <source>the header could not be sent (%1)</source>
        <translation>无法发送文件头（%1）</translation>
    </message>
    <message>
        <source>block %1 could not be sent (%2)</source>
        <translation>无法发送第 %1 块（%2）</translation>
    </message>
    <message>
        <source>the connection was lost</source>
        <translation>连接已断开</translation>
    </message>
    <message>
        <source>Update failed: %1. Press &quot;update&quot; to start again.</source>
        <translation>升级失败：%1。请按 &quot;升级&quot; 重新开始。</translation>
    </message>
    <message>
        <source>Connect fail, Please try again.</source>
        <translation>连接失败，请重试。</translation>
    </message>
    <message>
        <source>the last block did not leave the port</source>
        <translation>最后一块数据没有从端口发出</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>A firmware update is running. Close the window and stop it?</source>
        <translation>正在升级固件。要关闭窗口并停止升级吗？</translation>
    </message>
    <message>
        <source>The device keeps part of the new image and needs a complete update before it works again.</source>
        <translation>设备中只留下部分新固件，须完整升级一次才能恢复工作。</translation>
    </message>
    <message>
        <source>Callsign</source>
        <translation>呼号</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>验证码</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Backlight</source>
        <translation>背光</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Posi+Comment</source>
        <translation>位置+注释</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>RF RADIO</source>
        <translation>射频电台</translation>
    </message>
    <message>
        <source>Tx/Rx</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>MHz</source>
        <translation>MHz</translation>
    </message>
    <message>
        <source>CTCSS</source>
        <translation>亚音</translation>
    </message>
    <message>
        <source>DIGI</source>
        <translation>数字中继</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>TX vol</source>
        <translation>发射音量</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>别名</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>服务器</translation>
    </message>
    <message>
        <source>Tx time</source>
        <translation>发射间隔</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>过滤器</translation>
    </message>
    <message>
        <source>WIFI user/password</source>
        <translation>WIFI 名称/密码</translation>
    </message>
    <message>
        <source>ssid</source>
        <translation>SSID</translation>
    </message>
    <message>
        <source>pass</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gate</source>
        <translation>默认网关</translation>
    </message>
    <message>
        <source>DNS</source>
        <translation>DNS</translation>
    </message>
    <message>
        <source>Vers</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Read data</source>
        <translation>读取数据</translation>
    </message>
    <message>
        <source>Load file</source>
        <translation>载入文件</translation>
    </message>
    <message>
        <source>Open ROM</source>
        <translation>打开固件</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认值</translation>
    </message>
    <message>
        <source>Write data</source>
        <translation>写入数据</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>update</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>If change setup then please restart </source>
        <translation>更改设置后请重启 </translation>
    </message>
    <message>
        <source>restart</source>
        <translation>重启</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>打开串口</translation>
    </message>
    <message>
        <source>Software only update data，for help with an update please contact your dealer.</source>
        <translation>本软件仅更新数据，升级如需帮助请联系经销商。</translation>
    </message>
    <message>
        <source>Cannot save the port settings in %1: %2</source>
        <translation>无法在 %1 中保存串口设置：%2</translation>
    </message>
    <message>
        <source>Port is open</source>
        <translation>串口已打开</translation>
    </message>
    <message>
        <source>The connection on %1 was lost: %2.</source>
        <translation>%1 上的连接已断开：%2。</translation>
    </message>
    <message>
        <source>Cannot open firmware file %1: %2</source>
        <translation>无法打开固件文件 %1：%2</translation>
    </message>
    <message>
        <source>Firmware file too large: %1. The largest file accepted is %2 bytes.</source>
        <translation>固件文件太大：%1。最大可接受 %2 字节。</translation>
    </message>
    <message>
        <source>Cannot read firmware file %1: %2</source>
        <translation>无法读取固件文件 %1：%2</translation>
    </message>
    <message>
        <source>An update is running: </source>
        <translation>正在升级： </translation>
    </message>
    <message>
        <source>update...</source>
        <translation>升级中...</translation>
    </message>
    <message>
        <source>the firmware image cannot change until it has ended.</source>
        <translation>升级结束前不能更换固件文件。</translation>
    </message>
    <message>
        <source> update step:</source>
        <translation> 升级进度：</translation>
    </message>
    <message>
        <source>the device can do nothing else until it has ended.</source>
        <translation>升级结束前设备不能做其他操作。</translation>
    </message>
    <message>
        <source>updating，don&apos;t remove power</source>
        <translation>升级中，请勿断电</translation>
    </message>
    <message>
        <source>update complete</source>
        <translation>升级完成</translation>
    </message>
    <message>
        <source>update failed</source>
        <translation>升级失败</translation>
    </message>
    <message>
        <source>an update is running</source>
        <translation>正在升级</translation>
    </message>
    <message>
        <source>it was not started</source>
        <translation>未开始</translation>
    </message>
    <message>
        <source>Connect OK</source>
        <translation>连接成功</translation>
    </message>
    <message>
        <source>Read end</source>
        <translation>读取结束</translation>
    </message>
    <message>
        <source>it stopped the operation under way</source>
        <translation>已停止正在进行的操作</translation>
    </message>
    <message>
        <source>reading</source>
        <translation>读取中</translation>
    </message>
    <message>
        <source>Please restart MELKO......Connection %1/20Times......</source>
        <translation>请重启 MELKO......连接 %1/20 次......</translation>
    </message>
    <message>
        <source>test fail</source>
        <translation>测试失败</translation>
    </message>
    <message>
        <source>Connection is successful<byte value="xd"/>
</source>
        <translation>连接成功<byte value="xd"/>
</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Connection is successful</source>
        <translation><byte value="xd"/>
连接成功</translation>
    </message>
    <message>
        <source>Connection OK<byte value="xd"/>
Reading %1/20Times......</source>
        <translation>连接成功<byte value="xd"/>
读取 %1/20 次......</translation>
    </message>
    <message>
        <source><byte value="xd"/>
read ok</source>
        <translation><byte value="xd"/>
读取成功</translation>
    </message>
    <message>
        <source>read data</source>
        <translation>读取数据</translation>
    </message>
    <message>
        <source>the device did not send its settings</source>
        <translation>设备没有发送其设置</translation>
    </message>
    <message>
        <source>the device did not answer</source>
        <translation>设备没有应答</translation>
    </message>
    <message>
        <source>Port is open or no</source>
        <translation>串口被占用或不存在</translation>
    </message>
    <message>
        <source>a second press stopped it</source>
        <translation>再次按下已将其停止</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>写入中</translation>
    </message>
    <message>
        <source>the port was closed meanwhile</source>
        <translation>串口在此期间已关闭</translation>
    </message>
    <message>
        <source>WIFI Writing.....<byte value="xd"/>
</source>
        <translation>WIFI 写入中.....<byte value="xd"/>
</translation>
    </message>
    <message>
        <source><byte value="xd"/>
WIFI Write Fail<byte value="xd"/>
</source>
        <translation><byte value="xd"/>
WIFI 写入失败<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>nothing was sent</source>
        <translation>未发送任何内容</translation>
    </message>
    <message>
        <source>WIFI Write complete<byte value="xd"/>
</source>
        <translation>WIFI 写入完成<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>WIFI reset...<byte value="xd"/>
</source>
        <translation>WIFI 重启中...<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>WIFI Write Fail<byte value="xd"/>
</source>
        <translation>WIFI 写入失败<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>the device did not confirm the WiFi settings</source>
        <translation>设备没有确认 WiFi 设置</translation>
    </message>
    <message>
        <source>Write fail，Please try again.</source>
        <translation>写入失败，请重试。</translation>
    </message>
    <message>
        <source>%1: it holds &quot;%2&quot;, which the serial line cannot carry</source>
        <translation>%1：含有串口无法传送的 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Writing</source>
        <translation>写入中</translation>
    </message>
    <message>
        <source>Writing......</source>
        <translation>写入中......</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Write complete</source>
        <translation><byte value="xd"/>
写入完成</translation>
    </message>
    <message>
        <source>the device did not confirm the settings</source>
        <translation>设备没有确认设置</translation>
    </message>
    <message>
        <source>some settings were not sent</source>
        <translation>部分设置未发送</translation>
    </message>
    <message>
        <source>COM%1 stands for no serial device</source>
        <translation>COM%1 没有对应的串口设备</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>Your user may not use this serial port. Serial ports usually belong to the group &quot;dialout&quot;; join it with this command, then log out and log in again:
sudo usermod -aG dialout $USER</source>
        <translation>您的用户无权使用此串口。串口通常属于 &quot;dialout&quot; 组；请用下面的命令加入该组，然后注销并重新登录：
sudo usermod -aG dialout $USER</translation>
    </message>
    <message>
        <source>Another program holds the port, such as a terminal program, ModemManager or brltty. Close that program (or stop the service), then try again.</source>
        <translation>另一个程序（如终端程序、ModemManager 或 brltty）占用了该串口。请关闭该程序（或停止该服务）后重试。</translation>
    </message>
    <message>
        <source>The device is not there: the adapter may have been unplugged, or the [PortMap] section of %1 names a device that does not exist. Plug the adapter in, then open the port list to look for it again.</source>
        <translation>设备不存在：适配器可能已被拔出，或 %1 的 [PortMap] 段指定了不存在的设备。请插入适配器，然后打开串口列表重新查找。</translation>
    </message>
    <message>
        <source>Check the adapter and its cable, then try again.</source>
        <translation>请检查适配器及其连接线，然后重试。</translation>
    </message>
    <message>
        <source>the device was removed (%1)</source>
        <translation>设备已被移除（%1）</translation>
    </message>
    <message>
        <source>the device hung up</source>
        <translation>设备已挂断</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>setup file(*.ini)|*.ini</source>
        <translation>设置文件(*.ini)|*.ini</translation>
    </message>
    <message>
        <source>Cannot save the setup file &quot;%1&quot;: %2</source>
        <translation>无法保存设置文件 &quot;%1&quot;：%2</translation>
    </message>
    <message>
        <source>Please choose fireware.</source>
        <translation>请选择固件。</translation>
    </message>
    <message>
        <source>Cannot load the setup file &quot;%1&quot;: %2</source>
        <translation>无法载入设置文件 &quot;%1&quot;：%2</translation>
    </message>
    <message>
        <source>it is %1 bytes long, and a setup file is at most %2 bytes</source>
        <translation>它有 %1 字节，而设置文件最多 %2 字节</translation>
    </message>
    <message>
        <source>it holds more than %1 bytes, the most a setup file can hold</source>
        <translation>它超过了 %1 字节，即设置文件的上限</translation>
    </message>
    <message>
        <source>Another program holds the port, such as a terminal program or another copy of this program. Close that program, then try again.</source>
        <translation>另一个程序占用了该端口，例如终端程序或本程序的另一个副本。请关闭那个程序，然后重试。</translation>
    </message>
    <message>
        <source>The device is not there: the adapter may have been unplugged. Plug it in, then open the port list to look for it again.</source>
        <translation>设备不存在：适配器可能已被拔出。请插上它，然后打开端口列表重新查找。</translation>
    </message>
    <message>
        <source>The update has erased, or is about to erase, the device&apos;s settings; its firmware is not changed yet.</source>
        <translation>升级已经或即将清除设备的设置；其固件尚未更换。</translation>
    </message>
    <message>
        <source>The update has ended; the device&apos;s settings are to be written back once it answers.</source>
        <translation>升级已结束；设备应答后将写回其设置。</translation>
    </message>
    <message>
        <source>The settings are kept in &quot;%1&quot;: load it with &quot;Load file&quot; and press &quot;Write data&quot; once the device answers.</source>
        <translation>设置保存在 &quot;%1&quot;：设备应答后，请用 &quot;载入文件&quot; 载入它，再按 &quot;写入数据&quot;。</translation>
    </message>
    <message>
        <source>The kept settings are not back on the device yet. Close the window and stop waiting for it?</source>
        <translation>保留的设置尚未写回设备。关闭窗口并停止等待吗？</translation>
    </message>
    <message>
        <source>Port is use or no</source>
        <translation>串口被占用或不存在</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is using the port. Press &quot;update&quot; once it has ended.</source>
        <translation>&quot;%1&quot; 正在使用串口。请在它结束后再按 &quot;升级&quot;。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is using the port</source>
        <translation>&quot;%1&quot; 正在使用串口</translation>
    </message>
    <message>
        <source>not every setting came; missing: %1</source>
        <translation>未收到全部设置；缺少：%1</translation>
    </message>
    <message>
        <source>Not every setting came from the device; missing: %1. Read again before writing or saving these settings.</source>
        <translation>未从设备收到全部设置；缺少：%1。写入或保存这些设置之前请重新读取。</translation>
    </message>
    <message>
        <source>Not sent: &quot;%1&quot; holds &quot;%2&quot;, which the serial line cannot carry.</source>
        <translation>未发送：&quot;%1&quot; 含有串口无法传送的 &quot;%2&quot;。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was sent without the control characters it holds: %2.</source>
        <translation>&quot;%1&quot; 已发送，但去掉了其中的控制字符：%2。</translation>
    </message>
    <message>
        <source>the port sent %1 of %2 bytes</source>
        <translation>端口只发出了 %2 个字节中的 %1 个</translation>
    </message>
    <message>
        <source>the port could not send (%1)</source>
        <translation>端口无法发送（%1）</translation>
    </message>
    <message>
        <source>The program&apos;s folder %1 takes no file: the port settings are kept in %2.</source>
        <translation>程序所在文件夹 %1 无法写入文件：端口设置保存在 %2。</translation>
    </message>
</context>
<context>
    <name>HeadlessDevice</name>
    <message>
        <source>it was stopped</source>
        <translation>已被停止</translation>
    </message>
</context>
<context>
    <name>KeptSettingsUpdate</name>
    <message>
        <source>the wait was stopped</source>
        <translation>已停止等待</translation>
    </message>
    <message>
        <source>read back, the device holds other values for: %1</source>
        <translation>回读后发现设备中以下各项的值不同：%1</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <source>As the system</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>The language cannot be kept in %1: %2</source>
        <translation>无法在 %1 中保存语言设置：%2</translation>
    </message>
    <message>
        <source>The window changes its language when the program starts again.</source>
        <translation>程序重新启动后，窗口才会切换语言。</translation>
    </message>
</context>
<context>
    <name>LoginTestDialog</name>
    <message>
        <source>Test APRS-IS login</source>
        <translation>测试 APRS-IS 登录</translation>
    </message>
    <message>
        <source>Server:</source>
        <translation>服务器：</translation>
    </message>
    <message>
        <source>Login:</source>
        <translation>登录：</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>过滤器：</translation>
    </message>
    <message>
        <source>The server and port the test logs in to</source>
        <translation>测试登录的服务器和端口</translation>
    </message>
    <message>
        <source>The callsign, SSID and passcode the test logs in with</source>
        <translation>测试登录所用的呼号、SSID 和验证码</translation>
    </message>
    <message>
        <source>The filter the test sends</source>
        <translation>测试发送的过滤器</translation>
    </message>
    <message>
        <source>What the test is doing, then whether the server was reached and whether it verified the passcode</source>
        <translation>测试正在做什么，以及之后是否连上服务器、服务器是否验证了验证码</translation>
    </message>
    <message>
        <source>What the server made of the filter</source>
        <translation>服务器对过滤器的处理结果</translation>
    </message>
    <message>
        <source>Login test steps</source>
        <translation>登录测试步骤</translation>
    </message>
    <message>
        <source>Each address tried, what the server said and the line sent</source>
        <translation>尝试过的每个地址、服务器的回应和发送的登录行</translation>
    </message>
    <message>
        <source>Test &amp;again</source>
        <translation>再次测试(&amp;A)</translation>
    </message>
    <message>
        <source>Logs in again with the values the fields hold now</source>
        <translation>用各栏当前的值重新登录</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>停止(&amp;S)</translation>
    </message>
    <message>
        <source>Ends the test under way and closes its connection</source>
        <translation>结束正在进行的测试并关闭连接</translation>
    </message>
    <message>
        <source>Cannot test the login: %1</source>
        <translation>无法测试登录：%1</translation>
    </message>
    <message>
        <source>%1, port %2</source>
        <translation>%1，端口 %2</translation>
    </message>
    <message>
        <source>%1, passcode %2</source>
        <translation>%1，验证码 %2</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>SSID</source>
        <translation>SSID</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>status log</source>
        <translation>状态日志</translation>
    </message>
    <message>
        <source>serial port</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>update progress</source>
        <translation>升级进度</translation>
    </message>
    <message>
        <source>progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Traffic…</source>
        <translation>通信记录…</translation>
    </message>
    <message>
        <source>Check ports…</source>
        <translation>检查串口…</translation>
    </message>
    <message>
        <source>Test APRS-IS login…</source>
        <translation>测试 APRS-IS 登录…</translation>
    </message>
</context>
<context>
    <name>PnpDevices</name>
    <message>
        <source>it is not configured</source>
        <translation>它未配置</translation>
    </message>
    <message>
        <source>it cannot start</source>
        <translation>它无法启动</translation>
    </message>
    <message>
        <source>its driver must be installed again</source>
        <translation>需要重新安装它的驱动</translation>
    </message>
    <message>
        <source>it is disabled</source>
        <translation>它已被禁用</translation>
    </message>
    <message>
        <source>its driver is not installed</source>
        <translation>它的驱动未安装</translation>
    </message>
    <message>
        <source>its driver could not be loaded</source>
        <translation>它的驱动无法加载</translation>
    </message>
    <message>
        <source>its driver failed to start</source>
        <translation>它的驱动启动失败</translation>
    </message>
    <message>
        <source>Windows stopped it after it reported problems</source>
        <translation>它报告了问题，Windows 已将其停止</translation>
    </message>
    <message>
        <source>its driver&apos;s signature cannot be verified</source>
        <translation>无法验证它的驱动签名</translation>
    </message>
    <message>
        <source>Device Manager code %1: %2</source>
        <translation>设备管理器代码 %1：%2</translation>
    </message>
    <message>
        <source>Device Manager code %1</source>
        <translation>设备管理器代码 %1</translation>
    </message>
    <message>
        <source>no driver</source>
        <translation>没有驱动</translation>
    </message>
    <message>
        <source>driver %1</source>
        <translation>驱动 %1</translation>
    </message>
    <message>
        <source>%1, working</source>
        <translation>%1，工作正常</translation>
    </message>
</context>
<context>
    <name>PortCheck</name>
    <message>
        <source>a pseudo-terminal, with a program behind it (such as the simulator) instead of an adapter</source>
        <translation>伪终端：背后是一个程序（如模拟器），而不是适配器</translation>
    </message>
    <message>
        <source>a serial port built into the machine</source>
        <translation>本机内置的串口</translation>
    </message>
    <message>
        <source>the system describes no serial hardware behind it</source>
        <translation>系统没有描述其背后的串口硬件</translation>
    </message>
    <message>
        <source>the kernel module %1 (loaded)</source>
        <translation>内核模块 %1（已加载）</translation>
    </message>
    <message>
        <source>%1, built into the kernel</source>
        <translation>%1，已编入内核</translation>
    </message>
    <message>
        <source>%1 is plugged in, but no serial port stands for it</source>
        <translation>%1 已插入，但没有对应的串口</translation>
    </message>
    <message>
        <source>Its driver, the kernel module %1, is not loaded. Load it:
sudo modprobe %1</source>
        <translation>其驱动（内核模块 %1）未加载。请加载：
sudo modprobe %1</translation>
    </message>
    <message>
        <source>Its driver %1 is loaded, and brltty is running.
</source>
        <translation>其驱动 %1 已加载，且 brltty 正在运行。
</translation>
    </message>
    <message>
        <source>Its driver %1 is loaded but did not take the adapter. Plug the adapter in again.</source>
        <translation>其驱动 %1 已加载，但没有接管该适配器。请重新插入适配器。</translation>
    </message>
    <message>
        <source>no serial adapter is plugged in</source>
        <translation>未插入串口适配器</translation>
    </message>
    <message>
        <source>Plug the adapter in. If it is plugged in, try another cable or USB socket: some cables carry power only.</source>
        <translation>请插入适配器。如已插入，请换一根线或换一个 USB 插口：有些线只能供电。</translation>
    </message>
    <message>
        <source>no USB serial adapter is plugged in; only the machine&apos;s own serial ports are there</source>
        <translation>未插入 USB 串口适配器；只有本机自带的串口</translation>
    </message>
    <message>
        <source>no device stands for it</source>
        <translation>没有对应的设备</translation>
    </message>
    <message>
        <source>the device is not there</source>
        <translation>该设备不存在</translation>
    </message>
    <message>
        <source>Serial devices that are there:
</source>
        <translation>现有的串口设备：
</translation>
    </message>
    <message>
        <source>the system lists no such port</source>
        <translation>系统中没有此端口</translation>
    </message>
    <message>
        <source>The port check found:</source>
        <translation>串口检查发现：</translation>
    </message>
    <message>
        <source>in use</source>
        <translation>占用</translation>
    </message>
    <message>
        <source>permission</source>
        <translation>权限</translation>
    </message>
    <message>
        <source>adapter</source>
        <translation>适配器</translation>
    </message>
    <message>
        <source>driver</source>
        <translation>驱动</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>不存在</translation>
    </message>
    <message>
        <source>no adapter</source>
        <translation>无适配器</translation>
    </message>
    <message>
        <source>looks usable</source>
        <translation>看来可用</translation>
    </message>
    <message>
        <source>a problem was found</source>
        <translation>发现问题</translation>
    </message>
    <message>
        <source>serial %1</source>
        <translation>串口 %1</translation>
    </message>
    <message>
        <source>USB %1, a chip this check does not know</source>
        <translation>USB %1，本检查不认识的芯片</translation>
    </message>
    <message>
        <source>brltty, the braille display service, takes some USB serial adapters for itself. If you use no braille display, remove it (on Debian and Ubuntu):
sudo apt-get remove brltty
Otherwise keep its udev rules away from adapters by hiding its rule file, then plug the adapter in again:
sudo ln -s /dev/null /etc/udev/rules.d/85-brltty.rules</source>
        <translation>brltty（盲文显示器服务）会占用某些 USB 串口适配器。如果不用盲文显示器，请卸载它（Debian 和 Ubuntu）：
sudo apt-get remove brltty
否则请屏蔽它的 udev 规则文件，让它不再碰适配器，然后重新插入适配器：
sudo ln -s /dev/null /etc/udev/rules.d/85-brltty.rules</translation>
    </message>
    <message>
        <source>ModemManager probes newly plugged USB serial adapters for a modem. Stop it for now:
sudo systemctl stop ModemManager
</source>
        <translation>ModemManager 会探测新插入的 USB 串口适配器是否为调制解调器。先暂时停止它：
sudo systemctl stop ModemManager
</translation>
    </message>
    <message>
        <source>If you use no modem, keep it stopped:
sudo systemctl disable ModemManager</source>
        <translation>如果不用调制解调器，请让它保持停止：
sudo systemctl disable ModemManager</translation>
    </message>
    <message>
        <source>To keep it away from this adapter for good, put this line into /etc/udev/rules.d/99-serial-adapter-no-modemmanager.rules:
ATTRS{idVendor}==&quot;%1&quot;, ATTRS{idProduct}==&quot;%2&quot;, ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;
then load it and plug the adapter in again:
sudo udevadm control --reload-rules</source>
        <translation>要让它永远不碰这个适配器，请把下面这一行写入 /etc/udev/rules.d/99-serial-adapter-no-modemmanager.rules：
ATTRS{idVendor}==&quot;%1&quot;, ATTRS{idProduct}==&quot;%2&quot;, ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;
然后加载规则并重新插入适配器：
sudo udevadm control --reload-rules</translation>
    </message>
    <message>
        <source>a program</source>
        <translation>某个程序</translation>
    </message>
    <message>
        <source>held by %1 (pid %2)</source>
        <translation>被 %1（进程号 %2）占用</translation>
    </message>
    <message>
        <source>Close %1, then try again.</source>
        <translation>请关闭 %1，然后重试。</translation>
    </message>
    <message>
        <source>no other program holds it</source>
        <translation>没有其他程序占用</translation>
    </message>
    <message>
        <source>no program that could be looked at holds it; 1 process of another user could not be looked at</source>
        <translation>可查看的程序都没有占用；另有 1 个其他用户的进程无法查看</translation>
    </message>
    <message>
        <source>no program that could be looked at holds it; %1 processes of other users could not be looked at</source>
        <translation>可查看的程序都没有占用；另有 %1 个其他用户的进程无法查看</translation>
    </message>
    <message>
        <source>group %1, mode %2</source>
        <translation>组 %1，权限 %2</translation>
    </message>
    <message>
        <source>%1; this user may use it</source>
        <translation>%1；当前用户可以使用</translation>
    </message>
    <message>
        <source>%1: only its owner may use it</source>
        <translation>%1：只有其所有者可以使用</translation>
    </message>
    <message>
        <source>%1: %2 is in group %3, but this login started before joining it</source>
        <translation>%1：%2 已在组 %3 中，但本次登录早于加入该组</translation>
    </message>
    <message>
        <source>Log out and log in again (a new terminal is not enough).</source>
        <translation>请注销后重新登录（只开新终端不够）。</translation>
    </message>
    <message>
        <source>%1: %2 is not in group %3</source>
        <translation>%1：%2 不在组 %3 中</translation>
    </message>
    <message>
        <source>Join the group, then log out and log in again:
sudo usermod -aG %1 %2</source>
        <translation>请加入该组，然后注销并重新登录：
sudo usermod -aG %1 %2</translation>
    </message>
    <message>
        <source>Enable it in Device Manager: right-click it, then &quot;Enable device&quot;.</source>
        <translation>请在设备管理器中启用它：右键单击它，然后选择“启用设备”。</translation>
    </message>
    <message>
        <source>Windows 10 and later bring the driver of such a device (usbser): plug it in again, or let Windows Update look for it.</source>
        <translation>Windows 10 及以后的版本自带此类设备的驱动（usbser）：请重新插入它，或让 Windows 更新查找驱动。</translation>
    </message>
    <message>
        <source>the driver of its chip</source>
        <translation>其芯片的驱动</translation>
    </message>
    <message>
        <source>Plug it in again, into another USB socket if need be. If the problem stays, install %1 again.</source>
        <translation>请重新插入它，必要时换一个 USB 插口。如果问题仍在，请重新安装%1。</translation>
    </message>
    <message>
        <source>Install %1, then plug the adapter in again.</source>
        <translation>请安装%1，然后重新插入适配器。</translation>
    </message>
    <message>
        <source>the system describes no device behind it (%1)</source>
        <translation>系统没有描述它背后的设备（%1）</translation>
    </message>
    <message>
        <source>%1 is plugged in, but %2</source>
        <translation>%1 已插入，但%2</translation>
    </message>
    <message>
        <source>Ports that are there:
</source>
        <translation>现有的端口：
</translation>
    </message>
    <message>
        <source>the FTDI VCP driver (from FTDI)</source>
        <translation>FTDI VCP 驱动程序（FTDI 提供）</translation>
    </message>
    <message>
        <source>the CP210x VCP driver (from Silicon Labs)</source>
        <translation>CP210x VCP 驱动程序（Silicon Labs 提供）</translation>
    </message>
    <message>
        <source>the CH341SER driver (from WCH)</source>
        <translation>CH341SER 驱动程序（WCH 提供）</translation>
    </message>
    <message>
        <source>the PL2303 driver (from Prolific)</source>
        <translation>PL2303 驱动程序（Prolific 提供）</translation>
    </message>
    <message>
        <source>none: Windows 10 and later bring their own (usbser)</source>
        <translation>无需安装：Windows 10 及更高版本自带（usbser）</translation>
    </message>
</context>
<context>
    <name>PortCheckDialog</name>
    <message>
        <source>Check ports</source>
        <translation>检查串口</translation>
    </message>
    <message>
        <source>Port check</source>
        <translation>串口检查</translation>
    </message>
    <message>
        <source>What a look at the system found for each serial device: the program holding it, its permissions, the adapter and its driver</source>
        <translation>检查系统后对每个串口设备的发现：占用它的程序、权限、适配器及其驱动</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>Puts the report on the clipboard</source>
        <translation>将报告复制到剪贴板</translation>
    </message>
    <message>
        <source>Check &amp;again</source>
        <translation>重新检查(&amp;A)</translation>
    </message>
    <message>
        <source>Checking the serial ports…</source>
        <translation>正在检查串口…</translation>
    </message>
</context>
<context>
    <name>PositionDialog</name>
    <message>
        <source>Position helper</source>
        <translation>位置助手</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a position of the form !ddmm.hhN/dddmm.hhE-: OK replaces it.</source>
        <translation>&quot;%1&quot; 不是 !ddmm.hhN/dddmm.hhE- 格式的位置：按 &quot;确定&quot; 将替换它。</translation>
    </message>
    <message>
        <source>Show on &amp;map</source>
        <translation>在地图上显示(&amp;M)</translation>
    </message>
</context>
<context>
    <name>PositionEntry</name>
    <message>
        <source>Decimal degrees, degrees and minutes, or degrees, minutes and seconds; a hemisphere letter or a sign</source>
        <translation>十进制度，或度分，或度分秒；加半球字母或正负号</translation>
    </message>
    <message>
        <source>&amp;Latitude</source>
        <translation>纬度(&amp;L)</translation>
    </message>
    <message>
        <source>30.5833, 30 35.00 N, 30°35&apos;00&quot;N</source>
        <translation>30.5833, 30 35.00 N, 30°35&apos;00&quot;N</translation>
    </message>
    <message>
        <source>L&amp;ongitude</source>
        <translation>经度(&amp;O)</translation>
    </message>
    <message>
        <source>114.2833, 114 17.00 E, 114°17&apos;00&quot;E</source>
        <translation>114.2833, 114 17.00 E, 114°17&apos;00&quot;E</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>符号</translation>
    </message>
    <message>
        <source>Other: as typed</source>
        <translation>其他：按输入</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>符号表</translation>
    </message>
    <message>
        <source>/ primary, \ alternate</source>
        <translation>/ 主表，\ 副表</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>叠加字符</translation>
    </message>
    <message>
        <source>A digit or capital letter on an alternate symbol</source>
        <translation>副表符号上叠加的数字或大写字母</translation>
    </message>
    <message>
        <source>&amp;Table</source>
        <translation>符号表(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Code</source>
        <translation>代码(&amp;C)</translation>
    </message>
    <message>
        <source>O&amp;verlay</source>
        <translation>叠加字符(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Symbol</source>
        <translation>符号(&amp;S)</translation>
    </message>
    <message>
        <source>Messaging capable (&quot;=&quot; instead of &quot;!&quot;)</source>
        <translation>支持消息（用 &quot;=&quot; 代替 &quot;!&quot;）</translation>
    </message>
    <message>
        <source>&amp;PHG: power, height, gain, direction</source>
        <translation>PHG：功率、高度、增益、方向(&amp;P)</translation>
    </message>
    <message>
        <source>Height unit</source>
        <translation>高度单位</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>ft</source>
        <translation>ft</translation>
    </message>
    <message>
        <source>Omni</source>
        <translation>全向</translation>
    </message>
    <message>
        <source>45° northeast</source>
        <translation>45° 东北</translation>
    </message>
    <message>
        <source>90° east</source>
        <translation>90° 东</translation>
    </message>
    <message>
        <source>135° southeast</source>
        <translation>135° 东南</translation>
    </message>
    <message>
        <source>180° south</source>
        <translation>180° 南</translation>
    </message>
    <message>
        <source>225° southwest</source>
        <translation>225° 西南</translation>
    </message>
    <message>
        <source>270° west</source>
        <translation>270° 西</translation>
    </message>
    <message>
        <source>315° northwest</source>
        <translation>315° 西北</translation>
    </message>
    <message>
        <source>360° north</source>
        <translation>360° 北</translation>
    </message>
    <message>
        <source>Po&amp;wer (W)</source>
        <translation>功率 (W)(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Height</source>
        <translation>高度(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Gain (dB)</source>
        <translation>增益 (dB)(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Direction</source>
        <translation>方向(&amp;D)</translation>
    </message>
    <message>
        <source>Ambiguity</source>
        <translation>位置模糊</translation>
    </message>
    <message>
        <source>None: the position as typed</source>
        <translation>无：按输入的位置</translation>
    </message>
    <message>
        <source>To 0.1′ (about 185 m)</source>
        <translation>到 0.1′（约 185 m）</translation>
    </message>
    <message>
        <source>To 1′ (about 1.8 km)</source>
        <translation>到 1′（约 1.8 km）</translation>
    </message>
    <message>
        <source>To 10′ (about 18 km)</source>
        <translation>到 10′（约 18 km）</translation>
    </message>
    <message>
        <source>To 1° (about 111 km)</source>
        <translation>到 1°（约 111 km）</translation>
    </message>
    <message>
        <source>&amp;Ambiguity</source>
        <translation>位置模糊(&amp;A)</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Co&amp;mment</source>
        <translation>注释(&amp;M)</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation>预览(&amp;V)</translation>
    </message>
    <message numerus="yes">
        <source>%n characters left</source>
        <translation>
            <numerusform>还可输入 %n 个字符</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n characters too many</source>
        <translation>
            <numerusform>超出 %n 个字符</numerusform>
        </translation>
    </message>
    <message>
        <source>Fill in the boxes above</source>
        <translation>请填写上面的各项</translation>
    </message>
</context>
<context>
    <name>ReadBackups</name>
    <message>
        <source>The settings read were not backed up: %1</source>
        <translation>读取的设置未能备份：%1</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Callsign</source>
        <translation>呼号</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>验证码</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gate</source>
        <translation>默认网关</translation>
    </message>
    <message>
        <source>DNS</source>
        <translation>DNS</translation>
    </message>
    <message>
        <source>Posi+Comment</source>
        <translation>位置+注释</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>服务器</translation>
    </message>
    <message>
        <source>Tx time</source>
        <translation>发射间隔</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>过滤器</translation>
    </message>
    <message>
        <source>Backlight</source>
        <translation>背光</translation>
    </message>
    <message>
        <source>Tx/Rx</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>DIGI</source>
        <translation>数字中继</translation>
    </message>
    <message>
        <source>TX vol</source>
        <translation>发射音量</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>别名</translation>
    </message>
    <message>
        <source>(missing)</source>
        <translation>（缺少）</translation>
    </message>
    <message>
        <source>%1 (unknown code)</source>
        <translation>%1（未知代码）</translation>
    </message>
</context>
<context>
    <name>SettingsBackups</name>
    <message>
        <source>cannot make the folder &quot;%1&quot;</source>
        <translation>无法创建文件夹 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入 &quot;%1&quot;：%2</translation>
    </message>
</context>
<context>
    <name>SettingsTable</name>
    <message>
        <source>SSID</source>
        <translation>SSID</translation>
    </message>
    <message>
        <source>%1 box %2</source>
        <translation>%1第 %2 框</translation>
    </message>
    <message>
        <source>ticked</source>
        <translation>已勾选</translation>
    </message>
    <message>
        <source>not ticked</source>
        <translation>未勾选</translation>
    </message>
</context>
<context>
    <name>StationCallsignPage</name>
    <message>
        <source>Your callsign</source>
        <translation>您的呼号</translation>
    </message>
    <message>
        <source>Type it once: the SSID follows from what the station is for, and the APRS-IS passcode is computed from it.</source>
        <translation>只需输入一次：SSID 由电台用途决定，APRS-IS 验证码由呼号算出。</translation>
    </message>
    <message>
        <source>&amp;Callsign</source>
        <translation>呼号(&amp;C)</translation>
    </message>
    <message>
        <source>On the air</source>
        <translation>空中呼号</translation>
    </message>
    <message>
        <source>APRS-IS &amp;passcode</source>
        <translation>APRS-IS 验证码(&amp;P)</translation>
    </message>
    <message>
        <source>Optional: to check one you already have</source>
        <translation>可选：核对您已有的验证码</translation>
    </message>
    <message>
        <source>Passcode you already &amp;have</source>
        <translation>已有的验证码(&amp;H)</translation>
    </message>
    <message>
        <source>It matches: this is the passcode of %1.</source>
        <translation>一致：这是 %1 的验证码。</translation>
    </message>
    <message>
        <source>This is not the passcode of %1: the assistant puts in %2.</source>
        <translation>这不是 %1 的验证码：向导将填入 %2。</translation>
    </message>
</context>
<context>
    <name>StationNetworkPage</name>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>The WiFi network the device joins, and how it gets its address. Leave the WiFi name empty to keep what the device has.</source>
        <translation>设备接入的 WiFi 网络，以及它如何获得地址。WiFi 名称留空则保留设备现有的设置。</translation>
    </message>
    <message>
        <source>WiFi na&amp;me</source>
        <translation>WiFi 名称(&amp;M)</translation>
    </message>
    <message>
        <source>WiFi pass&amp;word</source>
        <translation>WiFi 密码(&amp;W)</translation>
    </message>
    <message>
        <source>Address from the network (D&amp;HCP)</source>
        <translation>由网络分配地址 (DHCP)(&amp;H)</translation>
    </message>
    <message>
        <source>S&amp;tatic address</source>
        <translation>静态地址(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Address</source>
        <translation>地址(&amp;A)</translation>
    </message>
    <message>
        <source>Mas&amp;k</source>
        <translation>子网掩码(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;Gateway</source>
        <translation>网关(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;DNS</source>
        <translation>DNS(&amp;D)</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>DNS</source>
        <translation>DNS</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>StationRegions</name>
    <message>
        <source>North America</source>
        <translation>北美</translation>
    </message>
    <message>
        <source>Brazil</source>
        <translation>巴西</translation>
    </message>
    <message>
        <source>South America, elsewhere</source>
        <translation>南美其他地区</translation>
    </message>
    <message>
        <source>Europe, Africa, the Middle East and Russia</source>
        <translation>欧洲、非洲、中东和俄罗斯</translation>
    </message>
    <message>
        <source>China</source>
        <translation>中国</translation>
    </message>
    <message>
        <source>Japan</source>
        <translation>日本</translation>
    </message>
    <message>
        <source>Asia, elsewhere</source>
        <translation>亚洲其他地区</translation>
    </message>
    <message>
        <source>Australia</source>
        <translation>澳大利亚</translation>
    </message>
    <message>
        <source>New Zealand</source>
        <translation>新西兰</translation>
    </message>
    <message>
        <source>Elsewhere</source>
        <translation>其他地区</translation>
    </message>
</context>
<context>
    <name>StationRolePage</name>
    <message>
        <source>What is the station for?</source>
        <translation>这个电台做什么用？</translation>
    </message>
    <message>
        <source>This decides its SSID, its symbol on the map, the path of what it sends and whether it repeats what it hears.</source>
        <translation>这决定它的 SSID、在地图上的图标、发送的路径，以及是否转发听到的信号。</translation>
    </message>
    <message>
        <source>What the role decides</source>
        <translation>用途决定的设置</translation>
    </message>
    <message>
        <source>SSID: %1</source>
        <translation>SSID：%1</translation>
    </message>
    <message>
        <source>Symbol: %1</source>
        <translation>图标：%1</translation>
    </message>
    <message>
        <source>Path: %1</source>
        <translation>路径：%1</translation>
    </message>
    <message>
        <source>DIGI: on, answering %1</source>
        <translation>数字中继：开，响应 %1</translation>
    </message>
    <message>
        <source>DIGI: off</source>
        <translation>数字中继：关</translation>
    </message>
    <message>
        <source>Filter: %1</source>
        <translation>过滤器：%1</translation>
    </message>
</context>
<context>
    <name>StationRoles</name>
    <message>
        <source>Internet gateway, two-way</source>
        <translation>互联网网关，双向</translation>
    </message>
    <message>
        <source>Passes what it hears on the air to the internet, and messages from the internet to stations nearby.</source>
        <translation>把空中听到的信号转发到互联网，并把互联网上的消息转发给附近的电台。</translation>
    </message>
    <message>
        <source>Internet gateway, receive only</source>
        <translation>互联网网关，仅接收</translation>
    </message>
    <message>
        <source>Passes what it hears on the air to the internet; sends nothing from the internet on the air.</source>
        <translation>把空中听到的信号转发到互联网；不把互联网上的内容发射到空中。</translation>
    </message>
    <message>
        <source>Tracker in a car</source>
        <translation>车载定位器</translation>
    </message>
    <message>
        <source>Sends its position from a vehicle.</source>
        <translation>在车辆上发送自己的位置。</translation>
    </message>
    <message>
        <source>Tracker on foot</source>
        <translation>步行定位器</translation>
    </message>
    <message>
        <source>Sends its position while you walk or hike.</source>
        <translation>在步行或徒步时发送自己的位置。</translation>
    </message>
    <message>
        <source>Digipeater</source>
        <translation>数字中继</translation>
    </message>
    <message>
        <source>Repeats what it hears once, for stations nearby that no other station hears (it answers WIDE1-1).</source>
        <translation>把听到的信号转发一次，帮助附近其他电台听不到的台站（响应 WIDE1-1）。</translation>
    </message>
    <message>
        <source>Weather station</source>
        <translation>气象站</translation>
    </message>
    <message>
        <source>A fixed station that sends weather reports.</source>
        <translation>发送气象报告的固定电台。</translation>
    </message>
</context>
<context>
    <name>StationSetupOffer</name>
    <message>
        <source>This device has no callsign of its own yet. Tools → Set up a station… (%1) fills in every field for your station.</source>
        <translation>此设备还没有自己的呼号。工具 → 设置电台…（%1）可为您的电台填好所有项目。</translation>
    </message>
</context>
<context>
    <name>StationSetupTool</name>
    <message>
        <source>Set up a station…</source>
        <translation>设置电台…</translation>
    </message>
</context>
<context>
    <name>StationSetupWizard</name>
    <message>
        <source>Set up a station</source>
        <translation>设置电台</translation>
    </message>
</context>
<context>
    <name>StationSummaryPage</name>
    <message>
        <source>Summary</source>
        <translation>汇总</translation>
    </message>
    <message>
        <source>Fields the assistant sets</source>
        <translation>向导设置的项目</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>更改</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>现在</translation>
    </message>
    <message>
        <source>After</source>
        <translation>之后</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>检查</translation>
    </message>
    <message>
        <source>&amp;Write to the device now</source>
        <translation>立即写入设备(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Test APRS-IS login…</source>
        <translation>测试 APRS-IS 登录(&amp;T)…</translation>
    </message>
    <message>
        <source>ticked</source>
        <translation>勾选</translation>
    </message>
    <message>
        <source>not ticked</source>
        <translation>未勾选</translation>
    </message>
    <message>
        <source>changes</source>
        <translation>更改</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>The port is in use: press &quot;Write data&quot; in the window once it is free.</source>
        <translation>串口正在使用：串口空闲后请在窗口中按“写入数据”。</translation>
    </message>
    <message>
        <source>Runs &quot;Write data&quot;; then &quot;Apply&quot; sends the WiFi name and password, and the device restarts.</source>
        <translation>执行“写入数据”；然后“应用”发送 WiFi 名称和密码，设备随后重启。</translation>
    </message>
    <message>
        <source>Runs &quot;Write data&quot; with these settings.</source>
        <translation>用这些设置执行“写入数据”。</translation>
    </message>
    <message>
        <source>Every field the assistant sets: its value in the window now, and after Finish.</source>
        <translation>向导设置的每个项目：窗口中现在的值，以及“完成”之后的值。</translation>
    </message>
    <message>
        <source>Finish puts the new values into the window&apos;s fields. Nothing is sent to the device until you press &quot;Write data&quot;, or tick this:</source>
        <translation>“完成”把新值填入窗口的各项。在您按下“写入数据”或勾选下面这项之前，不会向设备发送任何内容：</translation>
    </message>
</context>
<context>
    <name>StationWherePage</name>
    <message>
        <source>Where is the station?</source>
        <translation>电台在哪里？</translation>
    </message>
    <message>
        <source>Show on &amp;map</source>
        <translation>在地图上显示(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Region</source>
        <translation>地区(&amp;R)</translation>
    </message>
    <message>
        <source>Fre&amp;quency (MHz)</source>
        <translation>频率 (MHz)(&amp;Q)</translation>
    </message>
    <message>
        <source>APRS-IS &amp;server</source>
        <translation>APRS-IS 服务器(&amp;S)</translation>
    </message>
    <message>
        <source>No usual APRS channel is known here: type the one used where you are.</source>
        <translation>此地没有已知的常用 APRS 频率：请输入当地使用的频率。</translation>
    </message>
    <message>
        <source>The usual APRS channel: %1</source>
        <translation>常用 APRS 频率：%1</translation>
    </message>
    <message>
        <source>Not a usual APRS channel: check that it is the one used where you are.</source>
        <translation>不是常用的 APRS 频率：请确认当地使用的是这个频率。</translation>
    </message>
    <message>
        <source>Type its position as you know it. The usual APRS frequency and the APRS-IS server follow from it.</source>
        <translation>按您知道的方式输入位置。常用的 APRS 频率和 APRS-IS 服务器由位置决定。</translation>
    </message>
</context>
<context>
    <name>ToolsMenu</name>
    <message>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>Tools (Alt+T)</source>
        <translation>工具 (Alt+T)</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
</context>
<context>
    <name>TrafficWindow</name>
    <message>
        <source>Traffic on the serial line</source>
        <translation>串口通信记录</translation>
    </message>
    <message>
        <source>Traffic</source>
        <translation>通信记录</translation>
    </message>
    <message>
        <source>What was sent to the device (-&gt;) and received from it (&lt;-), and what happened (--), one entry a line with its time in seconds</source>
        <translation>发往设备的内容 (-&gt;)、从设备收到的内容 (&lt;-) 和发生的事件 (--)，每行一条，带以秒计的时间</translation>
    </message>
    <message>
        <source>Copy the selected lines</source>
        <translation>复制选中的行</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>Puts the whole log on the clipboard</source>
        <translation>将整个记录复制到剪贴板</translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>保存(&amp;S)…</translation>
    </message>
    <message>
        <source>Saves the whole log as a text file</source>
        <translation>将整个记录保存为文本文件</translation>
    </message>
    <message>
        <source>%1 entries; %2 earlier ones dropped (the last %3 are kept). -&gt; sent to the device, &lt;- received from it, -- what happened.</source>
        <translation>共 %1 条；较早的 %2 条已丢弃（保留最近 %3 条）。-&gt; 发往设备，&lt;- 从设备收到，-- 发生的事件。</translation>
    </message>
    <message>
        <source>Save the traffic log</source>
        <translation>保存通信记录</translation>
    </message>
    <message>
        <source>Text file (*.txt)</source>
        <translation>文本文件 (*.txt)</translation>
    </message>
    <message>
        <source>The traffic log was not saved.</source>
        <translation>通信记录未保存。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>UpdateKeepingSettings</name>
    <message>
        <source>No answer from the device after %1 tries; the last said: %2</source>
        <translation>尝试 %1 次后设备仍无应答；最后一次的结果：%2</translation>
    </message>
    <message>
        <source>The settings could not be kept (%1); the update was not started.</source>
        <translation>无法保留设置（%1）；升级未开始。</translation>
    </message>
    <message>
        <source>The settings are kept in &quot;%1&quot;. Waiting up to %2 seconds for the device to answer; press &quot;update&quot; to stop waiting.</source>
        <translation>设置已保存在 &quot;%1&quot;。最多等待 %2 秒让设备应答；按 &quot;升级&quot; 可停止等待。</translation>
    </message>
    <message>
        <source>The kept settings are back on the device (from &quot;%1&quot;).</source>
        <translation>保留的设置已写回设备（来自 &quot;%1&quot;）。</translation>
    </message>
    <message>
        <source>the update</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>it did not complete</source>
        <translation>未完成</translation>
    </message>
    <message>
        <source>waiting for the device</source>
        <translation>等待设备</translation>
    </message>
    <message>
        <source>the wait was stopped</source>
        <translation>已停止等待</translation>
    </message>
    <message>
        <source>the device did not answer within %1 seconds</source>
        <translation>设备在 %1 秒内没有应答</translation>
    </message>
    <message>
        <source>loading the kept settings</source>
        <translation>载入保留的设置</translation>
    </message>
    <message>
        <source>writing the settings back</source>
        <translation>写回设置</translation>
    </message>
    <message>
        <source>the device did not acknowledge them</source>
        <translation>设备未确认</translation>
    </message>
    <message>
        <source>keeping the settings</source>
        <translation>保留设置</translation>
    </message>
    <message>
        <source>Keeping the settings: step %1 of %2 (%3) failed: %4. They are kept in &quot;%5&quot;: load it with &quot;Load file&quot; and press &quot;Write data&quot; once the device answers.</source>
        <translation>保留设置：第 %1 步（共 %2 步，%3）失败：%4。设置保存在 &quot;%5&quot;：设备应答后，请用 &quot;载入文件&quot; 载入它，再按 &quot;写入数据&quot;。</translation>
    </message>
    <message>
        <source>Reading the settings of the device on %1 to keep them through the update; press &quot;update&quot; to stop.</source>
        <translation>正在读取 %1 上设备的设置，以便升级后保留；按 &quot;升级&quot; 可停止。</translation>
    </message>
    <message>
        <source>the device&apos;s settings were not read whole</source>
        <translation>未能完整读取设备的设置</translation>
    </message>
    <message>
        <source>The update was not started.</source>
        <translation>升级未开始。</translation>
    </message>
    <message>
        <source>The settings of the device on %1 could not be kept: %2. Write the settings shown in the window to it after the update?</source>
        <translation>无法保留 %1 上设备的设置：%2。升级后将窗口中显示的设置写入设备吗？</translation>
    </message>
    <message>
        <source>The update erases the device&apos;s settings.</source>
        <translation>升级会清除设备的设置。</translation>
    </message>
    <message>
        <source>Write the window&apos;s settings</source>
        <translation>写入窗口中的设置</translation>
    </message>
    <message>
        <source>Update without keeping settings</source>
        <translation>升级，不保留设置</translation>
    </message>
    <message>
        <source>The device&apos;s own settings are kept in &quot;%1&quot;.</source>
        <translation>设备自己的设置保存在 &quot;%1&quot;。</translation>
    </message>
    <message>
        <source>Keep the device&apos;s settings through the update?</source>
        <translation>升级后保留设备的设置吗？</translation>
    </message>
    <message>
        <source>The update erases the device&apos;s settings. They are written back once the device answers again.</source>
        <translation>升级会清除设备的设置。设备重新应答后将写回这些设置。</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; in the window, &quot;%3&quot; on the device</source>
        <translation>%1：窗口中为 &quot;%2&quot;，设备中为 &quot;%3&quot;</translation>
    </message>
    <message>
        <source>The window&apos;s settings differ from those of the device on %1 in: %2. Which settings go back on the device after the update?</source>
        <translation>窗口中的设置与 %1 上设备的设置在以下各项不同：%2。升级后将哪一份设置写回设备？</translation>
    </message>
    <message>
        <source>The device&apos;s own</source>
        <translation>设备自己的</translation>
    </message>
    <message>
        <source>The window&apos;s</source>
        <translation>窗口中的</translation>
    </message>
</context>
<context>
    <name>WholeFile</name>
    <message>
        <source>it is a symbolic link that another user made in the shared folder &quot;%1&quot;, so it is not followed</source>
        <translation>它是另一个用户在共享文件夹 &quot;%1&quot; 中创建的符号链接，因此不会跟随它</translation>
    </message>
    <message>
        <source>what it holds now is not what was written (%1 bytes of %2)</source>
        <translation>现在的内容与写入的不一致（%2 字节中的 %1 字节）</translation>
    </message>
    <message>
        <source>Filename refers to a directory</source>
        <translation>文件名指向一个文件夹</translation>
    </message>
</context>
</TS>
