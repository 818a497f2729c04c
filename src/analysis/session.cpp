#include "session.h"

namespace Calculation {

Result Session::run(const Input &input, int number)
{
    Result result = Calculation::run(input, number);
    if (result.ok())
        m_runs.append({number, input, result.title, result.block, result.figures});
    return result;
}

} // namespace Calculation
