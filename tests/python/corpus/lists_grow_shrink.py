# expect: output
a = []
for i in range(6):
    a.append(i * i)
last = a.pop()
first = a.pop(0)
a.pop(-2)
print(a, last, first, a[-1], a[-len(a)])
b = a
b.append(100)
c = [1, 2] * 3
d = 2 * [0]
print(a, b, c, d, len(c))
while a:
    a.pop()
print(a, b)
