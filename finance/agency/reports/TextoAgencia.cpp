/*
 * Turns values into strings of fixed width and prints them line by line on a TextJob.
 * AbrirTrabalho opens the job, then Iniciar prints the first header. From there Linha advances the
 * shared line counter and changes page when the body is full.
 */
#include "TextoAgencia.h"

#include "KyNumberFormats.h"

namespace textoAgencia {

QString Esq(const QString& Texto, int Largura)
{
    return Texto.leftJustified(Largura, QLatin1Char(' '), true);
}

QString Dir(const QString& Texto, int Largura)
{
    return Texto.size() >= Largura ? Texto.left(Largura) : Texto.rightJustified(Largura, QLatin1Char(' '));
}

QString Centro(const QString& Texto, int Largura)
{
    if (Texto.size() >= Largura)
        return Texto.left(Largura);
    // An odd space goes to the right: 5 characters in a width of 10 get 2 spaces before and 3
    // after.
    const int antes = (Largura - int(Texto.size())) / 2;
    return (QString(antes, QLatin1Char(' ')) + Texto).leftJustified(Largura, QLatin1Char(' '));
}

QString Dinheiro(Currency Valor, int Largura)
{
    return FormatValue2(static_cast<long double>(Valor.rounded(2).toDouble()), Largura);
}

QString Data(TDateTime Dia)
{
    return Dia.isZero() ? QString() : Dia.toQDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString Hora(TDateTime Hora)
{
    return Hora.isZero() ? QString() : Hora.toQDateTime().time().toString(QStringLiteral("hh:mm:ss"));
}

TextJobStyle Normal()
{
    return TextJobStyle{false, false, false, true, 10};
}

TextJobStyle Negrito(int Cpi)
{
    return TextJobStyle{true, false, false, true, Cpi};
}

TextJobStyle Condensado(int Cpi)
{
    return TextJobStyle{false, false, false, true, Cpi};
}

void AbrirTrabalho(TextJob& Job, const QString& Titulo)
{
    TextJobSettings s;
    s.lines = 66;
    s.columns = 160;
    s.title = Titulo;
    Job.open(s);
}

void TPaginasTexto::Iniciar()
{
    m_linha = 1;
    m_cabecalho();
}

void TPaginasTexto::Linha(const QString& Texto, const TextJobStyle& Estilo, int Reserva)
{
    // With m_ultima 60 and Reserva 3, a line at 57 still prints on this page and one at 58 opens
    // the next.
    if (m_linha > m_ultima - Reserva)
        NovaPagina();
    Cabecalho(Texto, Estilo);
}

void TPaginasTexto::Cabecalho(const QString& Texto, const TextJobStyle& Estilo)
{
    m_job.print(m_linha++, 1, Texto, Estilo);
}

void TPaginasTexto::NovaPagina()
{
    m_job.newPage();
    // Reset before the header runs, because its lines print wherever the counter stands.
    m_linha = 1;
    m_cabecalho();
}

} // namespace textoAgencia
