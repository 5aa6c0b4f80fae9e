P = []
for i in range(1, 9):
    P.append(i * 37 % 100)
C = [0] * 4
for x in P:
    if x <= 39:
        m = 2
    elif x <= 59:
        m = 3
    elif x <= 79:
        m = 4
    else:
        m = 5
    C[m - 2] += 1
