A = []
for i in range(-5, 6):
    A.append(i * i - 2 * i - 8)
p = 0
n = 0
for x in A:
    if x > 0:
        p += 1
    elif x < 0:
        n += 1
print(p, n)
