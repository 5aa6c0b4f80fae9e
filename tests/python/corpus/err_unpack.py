# expect: error ValueError 2
x, y = map(int, input().split())
print(x + y)
