/*
 * Builds the list of BP-e event messages that ended without status 135, each with a readable
 * reason and the ticket of its document. One query joins the message to its access key, document,
 * sale item and ticket; the rows are then copied to memory with the status text added. The dataset
 * returned is made from that copy, so it does not depend on the query and belongs to the caller.
 */
#include "RejeicoesBPe.h"

#include "KyDBClient.h"
#include "KyQuery.h"

QString DescricaoRejeicaoBPe(int Codigo)
{
    switch (Codigo) {
    case 220: return QStringLiteral("Vedado cancelamento de BP-e com data/hora de embarque maior que data/hora atual");
    case 221:
        return QStringLiteral("Prazo para geração do evento de não embarque superior ao limite tolerado em relação a "
                              "data/hora do embarque");
    case 636: return QStringLiteral("O número sequencial do evento é maior que o permitido");
    // Also reached for 0, which the loader passes when a message has no status code.
    default: return QStringLiteral("Rejeição não cadastrada. Verifique as mensagens de erro do MOC");
    }
}

// Both days count in full, from 00:00:00 of the first to 23:59:59 of the last, whatever time the
// arguments carry. The null-safe <=> keeps messages whose status is null, which a plain <> 135
// would drop. MIN(Id) picks one sale item when several hold the same key, so a message is not
// repeated. The sale item and ticket are left joins: a message without them still appears, with
// empty ticket columns.
std::unique_ptr<TKyClientDataSet> CarregarRejeicoesBPe(SqlConnection& Conexao, TDateTime DataInicial,
                                                       TDateTime DataFinal)
{
    // The sale item of a key: by its text for the on-board series, else by the key's numeric code.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Transacao.CodigoStatus, Transacao.DataHoraRegistro, LPAD(Chave.CNPJ, 14, '0') AS EmpresaCNPJ,
               DATE(Doc.DataHoraEmissao) AS DataDeEmissao, DATE(Doc.DataHoraEmbarque) AS DataHoraEmbarque,
               Chave.Chave, IF(Doc.TipoSubstituicao IS NULL, 'BPe normal', 'BPe substituição') AS BPeTipo,
               Passagem.Codigo, TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie, Passagem.Bilhete
          FROM BPe.Transacao AS Transacao
          JOIN BPe.ChaveAcesso AS Chave ON Chave.Id = Transacao.ChaveAcesso_Id
          JOIN BPe.BPe AS Doc ON Doc.ChaveAcesso_Id = Transacao.ChaveAcesso_Id
          LEFT JOIN qbx.VendaItemBPe AS Item ON Item.Id = IF(Chave.Serie >= 900,
                    (SELECT MIN(PorChave.Id) FROM qbx.VendaItemBPe AS PorChave WHERE PorChave.ChaveAcesso = Chave.Chave),
                    Chave.CodigoNumerico)
          LEFT JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = Item.MVDQA50_Id
         WHERE Transacao.DataHoraRegistro BETWEEN :DataInicial AND :DataFinal
           AND Transacao.Tipo <> 'BPE' AND NOT (Transacao.CodigoStatus <=> 135)
         ORDER BY Transacao.DataHoraRegistro DESC, Transacao.Id DESC)"),
                         {{"DataInicial", DataInicial.toQDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"))},
                          {"DataFinal", DataFinal.toQDate().toString(QStringLiteral("yyyy-MM-dd 23:59:59"))}});
    std::vector<std::vector<Variant>> linhas;
    for (q->First(); !q->Eof(); q->Next()) {
        // The code is used twice: its own column keeps the null, while the description needs a
        // number and gets 0 instead.
        const Field& codigo = q->FieldByName("CodigoStatus");
        // The values go by position, not by name: these twelve must stay in the order of the
        // twelve fields given to Criar below. The ninth, for example, is the query's Codigo and
        // lands in BPePassagem_Empresa.
        linhas.push_back(
            {codigo.Value(), q->FieldByName("DataHoraRegistro").Value(),
             DescricaoRejeicaoBPe(codigo.IsNull() ? 0 : codigo.AsInteger()), q->FieldByName("EmpresaCNPJ").AsString(),
             q->FieldByName("DataDeEmissao").Value(), q->FieldByName("DataHoraEmbarque").Value(),
             q->FieldByName("Chave").AsString(), q->FieldByName("BPeTipo").AsString(), q->FieldByName("Codigo").Value(),
             q->FieldByName("Modelo").Value(), q->FieldByName("Serie").Value(), q->FieldByName("Bilhete").Value()});
    }
    auto r = std::make_unique<TKyClientDataSet>();
    // Tamanho limits the stored text, so a longer message in DescricaoRejeicaoBPe must still fit
    // the 120 of Rejeicao_Descricao.
    r->Criar({{.Nome = "Rejeicao_Codigo", .Tipo = ftInteger, .Rotulo = "Código", .Largura = 7},
              {.Nome = "Rejeicao_DataHoraRegistro", .Tipo = ftDateTime, .Rotulo = "Registro em", .Largura = 18},
              {.Nome = "Rejeicao_Descricao", .Tipo = ftString, .Tamanho = 120, .Rotulo = "Descrição", .Largura = 85},
              {.Nome = "EmpresaCNPJ", .Tipo = ftString, .Tamanho = 14, .Rotulo = "CNPJ", .Largura = 15},
              {.Nome = "DataDeEmissao", .Tipo = ftDate, .Rotulo = "Emissão", .Largura = 12},
              {.Nome = "DataHoraEmbarque", .Tipo = ftDate, .Rotulo = "Embarque", .Largura = 12},
              {.Nome = "BPeChaveAcesso", .Tipo = ftString, .Tamanho = 44, .Rotulo = "Chave de acesso", .Largura = 45},
              {.Nome = "BPeTipo", .Tipo = ftString, .Tamanho = 20, .Rotulo = "Tipo", .Largura = 16},
              {.Nome = "BPePassagem_Empresa", .Tipo = ftString, .Tamanho = 5, .Rotulo = "Empresa", .Largura = 8},
              {.Nome = "BPePassagem_Modelo", .Tipo = ftString, .Tamanho = 10, .Rotulo = "Modelo", .Largura = 12},
              {.Nome = "BPePassagem_Serie", .Tipo = ftString, .Tamanho = 5, .Rotulo = "Série", .Largura = 6},
              {.Nome = "BPePassagem_Numero", .Tipo = ftString, .Tamanho = 10, .Rotulo = "Número", .Largura = 11}},
             std::move(linhas));
    return r;
}
