# expect: output
n = int(input())
a = []
for i in range(n):
    a.append(int(input()))
s = 0
for x in a:
    if x % 2 == 0:
        s += x
print('Сумма чётных:', s)
print(min(a), max(a), sum(a), len(a))
