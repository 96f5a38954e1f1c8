/*
 * Builds a ticket's history entry line by line and reads single values back out of a stored one.
 * The writer keeps finished lines in a list in call order: the constructor adds the opening ones,
 * later calls append and return the object for chaining, and the text is joined on request. The
 * reader searches for labels made by the same padding function, so a change to the padding or to a
 * label's name also affects whether entries already stored can be read.
 */
#include "HistoricoPassagem.h"

#include "Formats.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"

#include <QDate>
#include <QRegularExpression>

namespace {

const QString SQuebra = QStringLiteral("\r\n");

} // namespace

THistoricoPassagem::THistoricoPassagem(const QString& Operacao, const QString& Seccionamento_Codigo,
                                       const QString& Seccionamento_Nome, const QString& Usuario_Codigo,
                                       const QString& Usuario_Nome, TDateTime DataHoraServidor)
{
    Linha(QStringLiteral("Operação"), Operacao);
    Linha(QStringLiteral("Seccionamento"), Seccionamento_Codigo + QStringLiteral(" - ") + Seccionamento_Nome);
    Linha(QStringLiteral("Usuário"), Usuario_Codigo + QStringLiteral(" - ") + Usuario_Nome);
    Linha(QStringLiteral("Data e hora"), DateTimeToStr(DataHoraServidor) + QStringLiteral(" (Servidor)"));
}

THistoricoPassagem THistoricoPassagem::DaSessao(const QString& Operacao, TDateTime DataHoraServidor)
{
    const TKySession& s = GetSession();
    return THistoricoPassagem(Operacao, s.GetAsString("Seccionamento_Codigo"), s.GetAsString("Seccionamento_Nome"),
                              s.GetAsString("Funcionario_CodigoZVD"), s.GetAsString("Funcionario_NomeUsual"),
                              DataHoraServidor);
}

// "Seccionamento" has 13 characters and gets no dots. Writer and reader both depend on this exact
// form.
QString THistoricoPassagem::Rotulo(const QString& Nome)
{
    return PadRight(Nome, 13, QLatin1Char('.')) + QStringLiteral(": ");
}

THistoricoPassagem& THistoricoPassagem::Linha(const QString& Nome, const QString& Valor)
{
    m_linhas << Rotulo(Nome) + Valor;
    return *this;
}

// The company code goes in as it is, while model and series lose their padding.
THistoricoPassagem& THistoricoPassagem::Bilhete(const TChavePassagem& Chave)
{
    Linha(QStringLiteral("Empresa"), Chave.Codigo);
    Linha(QStringLiteral("Modelo"), Chave.Modelo.trimmed());
    Linha(QStringLiteral("Série"), Chave.Serie.trimmed());
    return Linha(QStringLiteral("Bilhete"), ChavePassagemBilhete(Chave.Bilhete));
}

THistoricoPassagem& THistoricoPassagem::Partida(const QString& Linha_Codigo, const QString& Linha_Descricao,
                                                TDateTime DataHoraSaida)
{
    Linha(QStringLiteral("Linha"), Linha_Codigo);
    Linha(QStringLiteral("Descrição"), Linha_Descricao);
    Linha(QStringLiteral("Data saída"), DateToStr(DataHoraSaida));
    return Linha(QStringLiteral("Hora saída"), FormatDateTime(QStringLiteral("hh:nn"), DataHoraSaida));
}

// The text becomes one list entry, whatever breaks it holds. Without the test, an empty one would
// leave a blank line after joining.
THistoricoPassagem& THistoricoPassagem::Bloco(const QString& Texto)
{
    if (!Texto.isEmpty())
        m_linhas << Texto;
    return *this;
}

// Has its own break after the dashes but none at the end, so Bloco can take the result whole.
QString THistoricoPassagem::SubstituicaoReserva(const TChavePassagem& Reserva)
{
    return QString(14, QLatin1Char('-')) + SQuebra + Rotulo(QStringLiteral("Substituição"))
           + QStringLiteral("De Reserva (") + Reserva.Codigo + QLatin1Char('/') + Reserva.Modelo.trimmed()
           + QLatin1Char('/') + Reserva.Serie.trimmed() + QLatin1Char('/') + ChavePassagemBilhete(Reserva.Bilhete)
           + QLatin1Char(')');
}

QString THistoricoPassagem::Texto() const
{
    return m_linhas.join(SQuebra);
}

bool TLeituraHistoricoPassagem::Operacao(const QString& Operacao) const
{
    return m_texto.contains(THistoricoPassagem::Rotulo(QStringLiteral("Operação")) + Operacao);
}

QString TLeituraHistoricoPassagem::Campo(const QString& Nome, int Tamanho) const
{
    const QString rotulo = THistoricoPassagem::Rotulo(Nome);
    // The first occurrence counts, so the opening lines win over a later line with the same label.
    // The piece is cut by length and not at the line's end, and it is shorter when the text ends
    // first.
    const qsizetype i = m_texto.indexOf(rotulo);
    return i < 0 ? QString() : m_texto.mid(i + rotulo.size(), Tamanho);
}

QString TLeituraHistoricoPassagem::Seccionamento_Codigo() const
{
    // From "123 - Centro" the ten characters are "123 - Cent", and the cut at the first dash
    // leaves "123". Without a dash indexOf gives -1, for which left returns the whole string.
    const QString c = Campo(QStringLiteral("Seccionamento"), 10);
    return c.left(c.indexOf(QLatin1Char('-'))).trimmed();
}

std::optional<TDateTime> TLeituraHistoricoPassagem::Data() const
{
    QString c = Campo(QStringLiteral("Data e hora"), 10);
    c = c.left(c.indexOf(QLatin1Char('-'))).trimmed();
    // ASCII digits only, as the history's indexed rebooking day (RoDaz.MZVDA63.nDiaRemarcacao)
    // reads them, so that every day read here is also found through that index.
    static const QRegularExpression Dia(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    if (!Dia.match(c).hasMatch())
        return std::nullopt;
    // The pattern lets 31/02/2024 through; the calendar check here turns it away.
    const QDate d = QDate::fromString(c, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return TDateTime::fromQDate(d);
}
