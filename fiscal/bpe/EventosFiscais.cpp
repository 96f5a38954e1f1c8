/*
 * Builds look-up entries that find a row by its integer id and write its texts to the record, and
 * passes them to the shared event engine.
 */
#include "EventosFiscais.h"

TEntradaEvento EventoPorId(const char* Nome, const char* Sql, const QStringList& Colunas, const char* Mensagem)
{
    TEntradaEvento e{
        .Nome = QString::fromLatin1(Nome),
        .Argumentos = {QStringLiteral("CampoId")},
        .Vazio = TVazioEvento::EmBranco,
        .ChaveInteira = true,
        .Sql = QString::fromUtf8(Sql),
        .Parametro = QStringLiteral("Id"),
        .Limpar = {{QStringLiteral("CampoId")}},
        .Escrever = {{QStringLiteral("CampoId"), QString(), TValorEvento::ChaveInteira}},
        .MsgNaoCad = QString::fromUtf8(Mensagem),
    };
    // Each name is at once a result column and a target field. Argumentos grows in this order, so
    // the Campos given to ExecutarEvento must start with the id field, as in CampoId, UF_Descricao
    // for the state.
    for (const QString& c : Colunas) {
        e.Argumentos << c;
        e.Limpar.push_back({c});
        e.Escrever.push_back({c, c, TValorEvento::Texto});
    }
    return e;
}

const TEntradaEvento& EventoUFPorId()
{
    static const TEntradaEvento e =
        EventoPorId("UFPorIdFiscal", "SELECT CONCAT(Sigla, ' - ', Nome) AS UF_Descricao FROM UF WHERE Id = :Id",
                    {QStringLiteral("UF_Descricao")}, "Unidade federativa não cadastrada ou indisponível: %d");
    return e;
}

void ExecutarEvento(const TEntradaEvento& Entrada, DataSet& DS, const QStringList& Campos, const QString& Texto)
{
    GetEvento().Executar(Entrada, DS, Campos, {.Texto = Texto});
}
