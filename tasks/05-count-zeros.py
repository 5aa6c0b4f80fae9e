A = []
for i in range(1, 13):
    A.append(i % 3)
k = 0
for x in A:
    if x == 0:
        k += 1
print(k)
