// Recursive-descent evaluation of one line: each grammar level is one
// function, values are computed while parsing, so assignments take effect
// in text order and stay when a later part fails.
#include "calc/core/CalcErrors.h"
#include "calc/core/CalcScanner.h"
#include "calc/core/CheckedMath.h"
#include "calc/core/Calculator.h"

namespace calc {

namespace {

// Deeper nesting than this is refused as a syntax error instead of
// exhausting the stack.
constexpr int kMaxNesting = 200;

// Each grammar method reads the current token from scanner_ and leaves the scanner on the first
// token it did not consume. Callers then look at kind() to decide whether to continue.
class Parser {
 public:
  Parser(std::string_view text, const IdentResolver& resolver) : scanner_(text), resolver_(resolver) {}

  // Loads the first token, then evaluates the statements between semicolons and returns the last
  // value. Empty text, or a trailing ";", reaches Primary on End and throws a syntax error.
  double Sequence() {
    scanner_.Next();
    double value = BitLevel();
    while (scanner_.kind() == TokenKind::Semicolon) {
      scanner_.Next();
      value = BitLevel();
    }
    // Tokens left over after a complete expression, such as an Error token or a second "**", end
    // here as a syntax error.
    if (scanner_.kind() != TokenKind::End) throw ECalculate(kSyntaxError);
    return value;
  }

 private:
  // Counts recursion depth for the lifetime of a scope; the destructor undoes the count even when
  // an exception leaves the scope.
  struct NestingGuard {
    explicit NestingGuard(int& depth) : depth_(depth) {
      if (++depth_ > kMaxNesting) throw ECalculate(kSyntaxError);
    }
    ~NestingGuard() { --depth_; }
    int& depth_;
  };

  TokenKind Advance() { return scanner_.Next(); }

  // Lowest precedence: |, ^, &, << and >> share one level and group left to right, so "1|2&3" is
  // (1|2)&3 = 3. Parenthesised expressions and arguments re-enter here, which is where their
  // nesting is counted.
  double BitLevel() {
    NestingGuard guard(depth_);
    double value = Comparison();
    for (;;) {
      const TokenKind op = scanner_.kind();
      if (op != TokenKind::Bar && op != TokenKind::Caret && op != TokenKind::Ampersand &&
          op != TokenKind::ShiftLeft && op != TokenKind::ShiftRight)
        return value;
      Advance();
      const double right = Comparison();
      switch (op) {
        case TokenKind::Bar: value = math::BitOr(value, right); break;
        case TokenKind::Caret: value = math::BitXor(value, right); break;
        case TokenKind::Ampersand: value = math::BitAnd(value, right); break;
        case TokenKind::ShiftLeft: value = math::ShiftLeft(value, right); break;
        default: value = math::ShiftRight(value, right); break;
      }
    }
  }

  // Each comparison yields 1 or 0 and chains left to right: "3>2>1" is (3>2)>1, which is 1>1,
  // giving 0.
  double Comparison() {
    double value = Sum();
    for (;;) {
      const TokenKind op = scanner_.kind();
      if (op != TokenKind::Less && op != TokenKind::LessEqual && op != TokenKind::Equal &&
          op != TokenKind::LessGreater && op != TokenKind::NotEqual && op != TokenKind::GreaterEqual &&
          op != TokenKind::Greater)
        return value;
      Advance();
      const double right = Sum();
      bool truth;
      switch (op) {
        case TokenKind::Less: truth = value < right; break;
        case TokenKind::LessEqual: truth = value <= right; break;
        case TokenKind::Equal: truth = value == right; break;
        case TokenKind::GreaterEqual: truth = value >= right; break;
        case TokenKind::Greater: truth = value > right; break;
        // Both "<>" and "!=" land here as not-equal.
        default: truth = value != right; break;
      }
      value = truth ? 1.0 : 0.0;
    }
  }

  // Calls the Term level for each operand, so * binds tighter than + and -.
  double Sum() {
    double value = Term();
    for (;;) {
      const TokenKind op = scanner_.kind();
      if (op != TokenKind::Plus && op != TokenKind::Minus) return value;
      Advance();
      const double right = Term();
      value = op == TokenKind::Plus ? math::Add(value, right) : math::Subtract(value, right);
    }
  }

  double Term() {
    double value = Unary();
    for (;;) {
      const TokenKind op = scanner_.kind();
      if (op != TokenKind::Star && op != TokenKind::Slash && op != TokenKind::Percent &&
          op != TokenKind::Percentage)
        return value;
      Advance();
      const double right = Unary();
      switch (op) {
        case TokenKind::Star: value = math::Multiply(value, right); break;
        case TokenKind::Slash: value = math::Divide(value, right); break;
        case TokenKind::Percent: value = math::Remainder(value, right); break;
        // Only Percentage ("%%") reaches the default: x%%y is x*y/100.
        default: value = math::Percentage(value, right); break;
      }
    }
  }

  // Prefix operators nest right to left, so "-~0" is -(~0) = 1. They bind looser than "**":
  // "-2**2" is -(2**2) = -4.
  double Unary() {
    const TokenKind op = scanner_.kind();
    if (op != TokenKind::Tilde && op != TokenKind::Bang && op != TokenKind::Plus && op != TokenKind::Minus)
      return Power();
    // The guard is only taken once an operator is found, so "--...-5" chains are limited like
    // nested parentheses.
    NestingGuard guard(depth_);
    Advance();
    const double operand = Unary();
    switch (op) {
      case TokenKind::Tilde: return math::Complement(operand);
      case TokenKind::Bang: return math::LogicalNot(operand);
      case TokenKind::Minus: return -operand;
      default: return operand;
    }
  }

  // The exponent is a Primary, not a Unary, so "2**-1" is a syntax error. "2**3**2" also fails,
  // because the second "**" is left over for Sequence.
  double Power() {
    const double base = Primary();
    if (scanner_.kind() != TokenKind::Power) return base;
    Advance();
    return math::Power(base, Primary());
  }

  double Primary() {
    switch (scanner_.kind()) {
      case TokenKind::Number: {
        const double value = scanner_.number();
        Advance();
        return value;
      }
      case TokenKind::LParen: {
        Advance();
        const double value = BitLevel();
        ExpectClosingParen();
        return value;
      }
      case TokenKind::Name: return NameUse();
      // Number, "(" and a name are the only starts of a primary; an Error token also fails here.
      default: throw ECalculate(kSyntaxError);
    }
  }

  // Advance returns the token after the name, which decides between a call, an assignment and a
  // plain value.
  double NameUse() {
    const std::string name = scanner_.name();
    double value = 0;
    IdentKind kind = IdentKind::Value;
    switch (Advance()) {
      case TokenKind::LParen:
        Advance();
        value = BitLevel();  // the argument is evaluated before the name is resolved
        ExpectClosingParen();
        kind = IdentKind::Call;
        break;
      case TokenKind::Assign:
        Advance();
        // The right side is a full expression, so "a=b=3" assigns 3 to b first and then to a.
        value = BitLevel();
        kind = IdentKind::Assign;
        break;
      default: break;
    }
    // The resolver may overwrite value, so the assigned number is kept to be the result of the
    // assignment.
    const double assigned = value;
    // The name is resolved only after its argument or right side has been evaluated, so an unknown
    // function still runs any assignments inside its argument first.
    if (!resolver_(kind, name, value)) throw UnknownNameError(name);
    return kind == IdentKind::Assign ? assigned : value;
  }

  void ExpectClosingParen() {
    if (scanner_.kind() != TokenKind::RParen) throw ECalculate(kSyntaxError);
    Advance();
  }

  CalcScanner scanner_;
  // A reference: the resolver handed to the constructor must outlive the parser, which Evaluate
  // ensures by passing either its argument or a static.
  const IdentResolver& resolver_;
  int depth_ = 0;
};

}  // namespace

bool Evaluate(std::string_view text, double& value, const IdentResolver& resolver) {
  // Built once and kept, so a caller passing the default empty std::function still gives the
  // parser an object to reference.
  static const IdentResolver standard = StandardIdentifier;
  Parser parser(text, resolver ? resolver : standard);
  value = parser.Sequence();
  // Every failure leaves by an exception from the parser or scanner, so reaching here always means
  // success.
  return true;
}

}  // namespace calc
