# expect: output
n = 0
s = 0
while True:
    n += 1
    if n % 3 == 0:
        continue
    if n > 10:
        break
    s += n
else_like = s
for k in range(10, 0, -3):
    if k == 4:
        pass
    print(k, end=',')
print()
print(n, s, else_like, k)
