// Random expression trees are printed as calculator text with as few
// parentheses as the precedence rules allow (plus some spare ones), and
// their value is computed here from the tree with plain C++ arithmetic.
// The evaluator must agree bit for bit, or fail with the same message.
#include "calc/core/Calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <variant>

namespace {

// A leaf uses value and literal, a unary node uses only left, and a binary node uses left and
// right.
struct Node {
  enum class Kind { Leaf, Unary, Binary } kind = Kind::Leaf;
  std::string op;  // operator spelling
  double value = 0;
  std::string literal;
  std::unique_ptr<Node> left, right;
};

// Binding levels, loosest first: bit, comparison, sum, term, unary, power, primary.
int LevelOf(const Node& n) {
  // Leaves are primaries (6) and prefixes sit at 4. Any operator not listed, here *, /, % and %%,
  // falls to the term level 3.
  if (n.kind == Node::Kind::Leaf) return 6;
  if (n.kind == Node::Kind::Unary) return 4;
  const std::string& op = n.op;
  if (op == "|" || op == "^" || op == "&" || op == "<<" || op == ">>") return 0;
  if (op == "<" || op == "<=" || op == "==" || op == "<>" || op == "!=" || op == ">=" || op == ">") return 1;
  if (op == "+" || op == "-") return 2;
  if (op == "**") return 5;
  return 3;
}

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  std::unique_ptr<Node> Make(int depth) {
    auto node = std::make_unique<Node>();
    // At depth 0, Pick(1) always yields 0, so the tree ends in a leaf. Otherwise a node is a leaf
    // 1 time in 10, a prefix 1 in 10 and a binary operator 8 in 10.
    const int pick = Pick(depth <= 0 ? 1 : 10);
    if (pick == 0) return MakeLeaf();
    if (pick == 1) {
      node->kind = Node::Kind::Unary;
      static const char* ops[] = {"-", "+", "~", "!"};
      node->op = ops[Pick(4)];
      node->left = Make(depth - 1);
      return node;
    }
    // The table has 22 entries. +, - and * appear twice, so each is drawn with chance 2/22 and
    // every other operator with 1/22.
    static const char* ops[] = {"+", "-", "*", "/", "%", "%%", "**", "|", "^", "&", "<<", ">>",
                                "<", "<=", "==", "<>", "!=", ">=", ">", "+", "-", "*"};
    node->kind = Node::Kind::Binary;
    node->op = ops[Pick(sizeof ops / sizeof *ops)];
    node->left = Make(depth - 1);
    node->right = Make(depth - 1);
    return node;
  }

  bool Coin(int oneIn) { return Pick(oneIn) == 0; }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::unique_ptr<Node> MakeLeaf() {
    auto node = std::make_unique<Node>();
    // Values run from 0 to 69, and the spelling is drawn next. For example, 26 becomes "$1A",
    // "0x1a", "01Ah", "26.5" (value 26.5), or "26" in two cases of six.
    const int v = Pick(70);
    node->value = v;
    char text[32];
    switch (Pick(6)) {
      case 0: std::snprintf(text, sizeof text, "$%X", v); break;
      case 1: std::snprintf(text, sizeof text, "0x%x", v); break;
      case 2:  // "0Bh" would read as the binary prefix "0B" and a name
        std::snprintf(text, sizeof text, v == 11 ? "%d" : "0%Xh", v);
        break;
      case 3:
        node->value = v + 0.5;
        std::snprintf(text, sizeof text, "%d.5", v);
        break;
      default: std::snprintf(text, sizeof text, "%d", v); break;
    }
    node->literal = text;
    return node;
  }

  std::mt19937 rng_;
};

std::string Print(const Node& n, Generator& g);

std::string Wrapped(const Node& child, bool needed, Generator& g) {
  const std::string text = Print(child, g);
  // Parentheses are added when precedence needs them and otherwise 1 time in 8. Coin draws only
  // when needed is false, so printing uses up random numbers too, and each later tree depends on
  // this exact call order.
  return needed || g.Coin(8) ? "(" + text + ")" : text;
}

std::string Print(const Node& n, Generator& g) {
  if (n.kind == Node::Kind::Leaf) return n.literal;
  const int level = LevelOf(n);
  if (n.kind == Node::Kind::Unary) {
    // A prefix takes a unary or a power; the blank keeps "- -" from reading as one token.
    return n.op + " " + Wrapped(*n.left, LevelOf(*n.left) < 4, g);
  }
  if (n.op == "**")  // both sides of ** are primaries
    return Wrapped(*n.left, LevelOf(*n.left) < 6, g) + " ** " + Wrapped(*n.right, LevelOf(*n.right) < 6, g);
  // A left operand is wrapped only when it binds looser, and a right operand also when it binds
  // equally. This prints the left-associative reading: 10 - (4 - 3) keeps its parentheses, while
  // (10 - 4) - 3 prints bare.
  return Wrapped(*n.left, LevelOf(*n.left) < level, g) + " " + n.op + " " +
         Wrapped(*n.right, LevelOf(*n.right) <= level, g);
}

// The reference arithmetic: written from the rules, sharing no code with the evaluator.
using Outcome = std::variant<double, std::string>;

struct Fault {
  std::string message;
};

// Maps a NaN or infinite result onto the evaluator's message, so the fault compares as text.
double Finite(double v) {
  if (std::isnan(v)) throw Fault{"Invalid floating point operation"};
  if (std::isinf(v)) throw Fault{"Floating point overflow"};
  return v;
}

// Integer operators accept only [-2^63, 2^63) and cut toward zero: 5.9 gives 5 and -5.9 gives -5.
int64_t ToInt(double v) {
  if (v < -9223372036854775808.0 || v >= 9223372036854775808.0) throw Fault{"Invalid floating point operation"};
  return static_cast<int64_t>(std::trunc(v));
}

double Compute(const Node& n) {
  if (n.kind == Node::Kind::Leaf) return n.value;
  const double x = Compute(*n.left);
  if (n.kind == Node::Kind::Unary) {
    if (n.op == "-") return -x;
    if (n.op == "+") return x;
    if (n.op == "!") return x == 0;
    return static_cast<double>(~ToInt(x));
  }
  const double y = Compute(*n.right);
  const std::string& op = n.op;
  if (op == "+") return Finite(x + y);
  if (op == "-") return Finite(x - y);
  if (op == "*") return Finite(x * y);
  if (op == "/") {
    // The divisor is tested before dividing, so 0/0 reports division by zero rather than an
    // invalid operation.
    if (y == 0) throw Fault{"Floating point division by zero"};
    return Finite(x / y);
  }
  if (op == "%") {
    const int64_t a = ToInt(x), b = ToInt(y);
    if (b == 0) throw Fault{"Division by zero"};
    // The remainder takes the sign C++ gives it, so -7 % 3 is -1. A divisor of -1 returns 0
    // directly, because INT64_MIN % -1 is undefined in C++.
    return b == -1 ? 0.0 : static_cast<double>(a % b);
  }
  // The product is checked before the division by 100: 200 %% 50 is 100, and 1e200 %% 1e200
  // already overflows at the product.
  if (op == "%%") return Finite(Finite(x * y) / 100);
  if (op == "**") {
    // Any negative base faults, even with an integral exponent. A zero base gives 1 for exponent
    // 0, 0 for a positive exponent and a division fault for a negative one.
    if (x < 0) throw Fault{"Invalid floating point operation"};
    if (x == 0) {
      if (y < 0) throw Fault{"Floating point division by zero"};
      return y == 0 ? 1 : 0;
    }
    return Finite(std::pow(x, y));
  }
  if (op == "<") return x < y;
  if (op == "<=") return x <= y;
  if (op == "==") return x == y;
  if (op == "<>" || op == "!=") return x != y;
  if (op == ">=") return x >= y;
  if (op == ">") return x > y;
  const int64_t a = ToInt(x), b = ToInt(y);
  if (op == "|") return static_cast<double>(a | b);
  if (op == "^") return static_cast<double>(a ^ b);
  if (op == "&") return static_cast<double>(a & b);
  // Shifts act on the unsigned bit pattern, so 1 << 63 gives -2^63 and -1 >> 1 gives 2^63 - 1.
  // Counts outside 0..63 give 0, since shifting by those is undefined in C++.
  const uint64_t bits = static_cast<uint64_t>(a);
  if (b < 0 || b >= 64) return 0;
  return static_cast<double>(static_cast<int64_t>(op == "<<" ? bits << b : bits >> b));
}

Outcome Reference(const Node& n) {
  try {
    return Compute(n);
  } catch (const Fault& f) {
    return f.message;
  }
}

Outcome Evaluated(const std::string& text) {
  try {
    double v = 0;
    // Uses the standard resolver. Any std::exception becomes its message, so it can be compared
    // with a reference fault.
    calc::Evaluate(text, v);
    return v;
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

TEST(CalculatorReference, GeneratedExpressionsMatchTheReference) {
  Generator generator(20240607);
  int values = 0;
  for (int i = 0; i < 20000; ++i) {
    const auto tree = generator.Make(1 + i % 6);
    const std::string text = Print(*tree, generator);
    const Outcome expect = Reference(*tree);
    const Outcome got = Evaluated(text);
    if (std::holds_alternative<double>(expect)) {
      ++values;
      ASSERT_TRUE(std::holds_alternative<double>(got)) << text << " -> " << std::get<std::string>(got);
      const double e = std::get<double>(expect), v = std::get<double>(got);
      // Values must match bit for bit; two NaNs also count as a match.
      ASSERT_TRUE(e == v || (std::isnan(e) && std::isnan(v))) << text << ": " << v << " != " << e;
    } else {
      ASSERT_EQ(got, expect) << text;
    }
  }
  EXPECT_GT(values, 10000);  // the generator must mostly produce values, not faults
}

}  // namespace
