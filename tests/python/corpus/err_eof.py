# expect: error EOFError 4
n = int(input())
for i in range(n):
    x = int(input())
    print(x * 2)
