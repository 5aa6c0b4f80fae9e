A = []
for i in range(1, 9):
    A.append(2 * i - 1)
s = 0
for x in A:
    s += x
print(s)
