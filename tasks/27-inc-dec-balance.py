A = []
for i in range(1, 11):
    A.append(i * 7 % 11 - 5)
k = 0
for x in A:
    if x > 0:
        k += 1
    elif x < 0:
        k -= 2
