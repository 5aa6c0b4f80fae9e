P = [True] * 19
for i in range(2, 5):
    if P[i - 2]:
        k = i * i
        while k <= 20:
            P[k - 2] = False
            k += i
for i in range(2, 21):
    if P[i - 2]:
        print(i, end=' ')
print()
