# expect: refused 2
import random
a = [0] * 5
