<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Aprs</name>
    <message>
        <source>Latitude beyond 90°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longitude beyond 180°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latitude minutes must be below 60</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longitude minutes must be below 60</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a known filter term</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; should read %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The SSID goes in its own box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a placeholder: enter your own callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only letters A to Z and digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the callsign in capitals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At most 6 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A callsign has at least one letter and one digit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No SSID: pick one from 0 to 15</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An SSID is a number from 0 to 15</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the number, without &quot;-&quot; or spaces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No leading zero</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No passcode: the gateway logs in unverified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A passcode is a number from 0 to 32767</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not the passcode of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not checked: not of the form !ddmm.hhN/dddmm.hhE-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looks like decimal degrees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latitude and longitude are both 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The symbol table is /, \ or an overlay 0-9 or A-Z, not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The symbol code is not a printable character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PHG direction 9 stands for nothing: 0 is omni, 1 to 8 are 45° steps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The course goes up to 360</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PHG takes four digits: PHGphgd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The comment has %1 characters; %2 fit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a number in MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outside the 2 m band (144 to 148 MHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Above 146 MHz: outside the 2 m band in Europe, Africa, the Middle East and northern Asia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a usual APRS channel. Usual: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not in the list: the device uses %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 hops: more than two flood the channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not in the list: the device answers %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a number from 0 to 255</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A mask is ones, then zeros: 255.255.255.0, not 255.0.255.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0.0.0.0 cannot be the device&apos;s address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is the subnet&apos;s network address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is the subnet&apos;s broadcast address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The gateway is outside the address&apos;s subnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The gateway is the device&apos;s own address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minutes must be below 60</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seconds must be below 60</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing typed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A latitude takes N or S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A longitude takes E or W</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two hemisphere letters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A sign or a hemisphere letter, not both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type degrees, degrees and minutes, or degrees, minutes and seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the last number may have a fraction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A latitude goes up to 90°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A longitude goes up to 180°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>omni</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>toward the %1 (%2°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>direction %1 stands for nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 W, %2 ft (%3 m), %4 dB, %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Begins without ! or =</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latitude is not in the form ddmm.hhN or ddmm.hhS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longitude is not in the form dddmm.hhE or dddmm.hhW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No symbol code after the longitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latitude and longitude blank a different number of digits</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AprsChannels</name>
    <message>
        <source>North America</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Europe, Africa and Russia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>China</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Australia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Zealand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brazil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AprsPhg</name>
    <message>
        <source>northeast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>east</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>southeast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>south</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>southwest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>west</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>northwest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>north</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AprsSymbols</name>
    <message>
        <source>House, fixed station</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>House with a yagi antenna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digipeater</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digipeater with an overlay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet gateway, two-way</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet gateway, receive only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet gateway, transmits one hop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gateway with an overlay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeater</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weather station</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dish antenna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PC user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Campground, portable station</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Car</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Truck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large truck (18 wheels)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Van</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jeep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recreational vehicle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motorcycle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bicycle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Person on foot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ambulance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fire engine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power boat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sailing yacht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small aircraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large aircraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helicopter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balloon</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortCheck</name>
    <message>
        <source>a pseudo-terminal, with a program behind it (such as the simulator) instead of an adapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a serial port built into the machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system describes no serial hardware behind it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the kernel module %1 (loaded)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, built into the kernel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is plugged in, but no serial port stands for it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its driver, the kernel module %1, is not loaded. Load it:
sudo modprobe %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its driver %1 is loaded, and brltty is running.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its driver %1 is loaded but did not take the adapter. Plug the adapter in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no serial adapter is plugged in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plug the adapter in. If it is plugged in, try another cable or USB socket: some cables carry power only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no USB serial adapter is plugged in; only the machine&apos;s own serial ports are there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no device stands for it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device is not there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial devices that are there:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plug the adapter in. If Device Manager shows it without a COM port, install the driver for its chip.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system lists no such port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The port check found:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>adapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>driver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no adapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>looks usable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a problem was found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolsMenu</name>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools (Alt+T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
