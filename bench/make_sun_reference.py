#!/usr/bin/python3
"""Writes bench/sun_reference.txt: sunrise and sunset (and civil dawn and dusk
for the places) by NOAA's solar equations, as the python astral 1.6.1 package
(Debian's python3-astral) implements them. astral takes the sun's position at
0:00 UTC only; here it is taken again at the found moment, as NOAA's own
calculator does, which matters by minutes at high latitudes.

Run: /usr/bin/python3 bench/make_sun_reference.py > bench/sun_reference.txt
"""
import datetime
import math

import pytz
from astral import Astral

ASTRAL = Astral()
HORIZON = 90.833  # zenith angle of sunrise and sunset
CIVIL = 96.0

PLACES = [
    ("NewYork", "America/New_York", 40.7128, -74.0060, ["2026-01-15", "2026-03-08", "2026-11-01", "2026-06-21"]),
    ("London", "Europe/London", 51.5074, -0.1278, ["2026-03-29", "2026-12-21"]),
    ("Sydney", "Australia/Sydney", -33.8688, 151.2093, ["2026-04-05", "2026-10-04", "2026-12-21"]),
    ("Reykjavik", "Atlantic/Reykjavik", 64.1466, -21.9426, ["2026-06-21", "2026-03-20"]),
    ("Tromso", "Europe/Oslo", 69.6492, 18.9553, ["2026-03-20", "2026-09-22"]),
    ("Quito", "America/Guayaquil", -0.1807, -78.4678, ["2026-07-01"]),
    ("Fairbanks", "America/Anchorage", 64.8378, -147.7164, ["2026-12-21", "2026-06-21"]),
    ("Ushuaia", "America/Argentina/Ushuaia", -54.8019, -68.3030, ["2026-06-21"]),
    ("RossSea", "Antarctica/McMurdo", -72.0, 166.0, ["2026-02-15"]),
    ("Kiritimati", "Pacific/Kiritimati", 1.8721, -157.4278, ["2026-05-01"]),
    ("Apia", "Pacific/Apia", -13.8333, -171.7667, ["2026-08-01"]),
]
SWEEP_ZONES = [("America/New_York", -74.006), ("Europe/Oslo", 10.75),
               ("Australia/Sydney", 151.21), ("Pacific/Apia", -171.77)]
LATITUDES = list(range(-72, 73, 8))


def utc_event(day, lat, lon, zenith, rising):
    """The event around the solar noon of a UTC day, or None."""
    minutes = 720 - 4 * lon
    for _ in range(3):
        t = ASTRAL._jday_to_jcentury(ASTRAL._julianday(day) + minutes / 1440)
        try:
            hour_angle = math.degrees(ASTRAL._hour_angle(lat, ASTRAL._sun_declination(t), zenith))
        except ValueError:
            return None
        noon = 720 - 4 * lon - ASTRAL._eq_of_time(t)
        minutes = noon - 4 * hour_angle if rising else noon + 4 * hour_angle
    midnight = pytz.UTC.localize(datetime.datetime(day.year, day.month, day.day))
    return midnight + datetime.timedelta(minutes=minutes)


def seconds_into(date, zone, lat, lon, zenith, rising):
    """Seconds after local midnight of the event on the local date, or '-'."""
    tz = pytz.timezone(zone)
    for offset in (0, -1, 1):
        moment = utc_event(date + datetime.timedelta(days=offset), lat, lon, zenith, rising)
        if moment and moment.astimezone(tz).date() == date:
            midnight = tz.localize(datetime.datetime(date.year, date.month, date.day))
            return str(round((moment - midnight).total_seconds()))
    return "-"


print("# Made by bench/make_sun_reference.py: NOAA's solar equations (python astral 1.6.1),")
print("# recomputed at the found moment. Seconds after the local midnight of the date")
print("# in the zone, '-' where the event does not fall on that date.")
print("# place NAME ZONE LATITUDE LONGITUDE DATE SUNRISE SUNSET CIVILDAWN CIVILDUSK")
print("# sweep ZONE LONGITUDE DATE then SUNRISE SUNSET for each of the latitudes")
print("latitudes", *LATITUDES)
for name, zone, lat, lon, dates in PLACES:
    for text in dates:
        date = datetime.date.fromisoformat(text)
        events = [seconds_into(date, zone, lat, lon, zenith, rising)
                  for zenith in (HORIZON, CIVIL) for rising in (True, False)]
        print("place", name, zone, f"{lat:.4f}", f"{lon:.4f}", text, *events)
for zone, lon in SWEEP_ZONES:
    date = datetime.date(2026, 1, 1)
    while date.year == 2026:
        row = []
        for lat in LATITUDES:
            row += [seconds_into(date, zone, lat, lon, HORIZON, rising) for rising in (True, False)]
        print("sweep", zone, lon, date.isoformat(), *row)
        date += datetime.timedelta(days=5)
