# expect: error ValueError 3
a = int(input())
b = int(input())
print(a + b)
