# expect: output
a = [3, 0, -2, 5]
t = 1 < 2
f = a[1] > 0
print(t, f, t + t, -t, not 0, not a)
x = 0 or 7
y = 3 and 0
z = a[0] and a[2]
w = f or a[3] > 4
print(x, y, z, w, 1 < 3 < 2, 1 < 3 > 2, 5 == 5 != 4)
flags = [True, False]
flags.append(t and f)
print(flags, max(True, 1), min(0, False), sum(flags))
