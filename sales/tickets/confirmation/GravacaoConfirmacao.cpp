// The write-out of the ticket confirmation screen and the payment of its sale.

#include "GravacaoConfirmacao.h"

#include "KyStrUtils.h"

// ---- Ticket-type predicates

// Named, not anonymous: the library is compiled in batches of files.
namespace gravacao_confirmacao {

bool tipoLista(const TEstadoConfirmacao& e, const char* item)
{
    return TextEquals(e.TipoBilhete.trimmed(), QString::fromUtf8(item));
}

} // namespace gravacao_confirmacao

using gravacao_confirmacao::tipoLista;

bool TEstadoConfirmacao::Jovem() const { return tipoLista(*this, "Jovem") || TipoAtendimento == ctJovem; }
bool TEstadoConfirmacao::Militar() const { return tipoLista(*this, "Militar") || TipoAtendimento == ctMilitar; }
bool TEstadoConfirmacao::IdosoGratuito() const
{
    return tipoLista(*this, "Idoso gratuito") || TipoAtendimento == ctIdosoGratuito;
}
bool TEstadoConfirmacao::IdosoParcial() const
{
    return tipoLista(*this, "Idoso parcial") || TipoAtendimento == ctIdosoParcial;
}
bool TEstadoConfirmacao::Cortesia() const { return tipoLista(*this, "Cortesia"); }
bool TEstadoConfirmacao::EstudanteParcial() const
{
    return tipoLista(*this, "Estudante parcial") || TipoAtendimento == ctEstudanteParcial;
}
bool TEstadoConfirmacao::AcaoPromocional() const
{
    return tipoLista(*this, "Ação promocional") || TipoAtendimento == ctAcaoPromocional;
}
bool TEstadoConfirmacao::SemSequencia() const
{
    return Militar() || IdosoGratuito() || (Jovem() && !TipoBilheteJovemParcial) || Cortesia()
        || Modelo.trimmed() == QLatin1String("CONEXAO");
}
