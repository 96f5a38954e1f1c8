// The copy of an unfinished web ALP into a new pending tele-sale.

#include "ClonarAlpWeb.h"

#include "AlpModelo.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "SqlTransaction.h"
#include "TeleVenda.h"

// Named, not anonymous: the library is compiled in batches of files.
namespace clonarAlpWeb {

// The web ALP as the copy may take it; "yesterday" is the server's, by date arithmetic.
const QString SAlpWeb = QStringLiteral(R"(
    SELECT Id
      FROM Alp
     WHERE Id = :Id
       AND Tipo = 'Internet'
       AND Confirmada = 0
       AND DataRegistro >= DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY))");

// The markers of a bound list, one by one.
QStringList cawMarcadores(const char* prefixo, const QList<Variant>& valores, SqlBinds& binds)
{
    // KyBindList adds the values to binds and answers their markers as one text. Cutting it at
    // comma and blank gives piece i for value i, which the pairing of old and new line ids relies
    // on; another separator would leave a single piece.
    return KyBindList(prefixo, valores, binds).split(QStringLiteral(", "));
}

} // namespace clonarAlpWeb

namespace televenda {

int IdAlpWeb(const QString& Texto)
{
    bool ok = false;
    const int id = Texto.trimmed().toInt(&ok);
    // Text that does not parse leaves ok false, and a parsed number below 1 fails the second test:
    // " 42 " gives 42, while "12a", "-5" and an empty text give 0.
    return ok && id > 0 ? id : 0;
}

bool AlpWebDisponivel(SqlConnection& Conexao, int AlpWeb_Id)
{
    // An id of 0, the answer of IdAlpWeb for unusable text, ends here without a query. No lock is
    // taken, so the answer can be outdated when the copy starts; ClonarAlpWeb therefore runs the
    // same query again with FOR UPDATE.
    return AlpWeb_Id > 0 && !KyScalar(Conexao, clonarAlpWeb::SAlpWeb, {{"Id", AlpWeb_Id}}).isNull();
}

void VerificarAlpWebNaoClonada(SqlConnection& Conexao, int AlpWeb_Id)
{
    // A locking read: inside the copy's transaction it sees a copy committed while it waited.
    const Variant copia = KyScalar(
        Conexao, QStringLiteral("SELECT Id FROM Alp WHERE Alp_Id_Web = :Id ORDER BY Id LIMIT 1 LOCK IN SHARE MODE"),
        {{"Id", AlpWeb_Id}});
    // Both ids go into the message: web ALP 500 already copied as 731 is refused naming 500 and
    // 731.
    if (!copia.isNull())
        RaiseErrorFmt(SAlpWebClonada, {QString::number(AlpWeb_Id), copia.toString()});
}

int ClonarAlpWeb(int AlpWeb_Id)
{
    SqlConnection& c = DM->Connection;
    // The section's own clock, read before the transaction: the validity runs from its local day.
    const TDateTime validade = alpModelo::DataValidadeInicial(c, DM->Seccionamento_DataHora().datePart());
    TKySession& sessao = GetSession();
    SqlTransaction tx(c);
    if (AlpWeb_Id <= 0
        || KyScalar(c, clonarAlpWeb::SAlpWeb + QStringLiteral(" FOR UPDATE"), {{"Id", AlpWeb_Id}}).isNull())
        RaiseError(SAlpNaoDisponivel);
    // This has to follow the row lock above. A second copy of the same web ALP waits at that lock
    // until the first transaction ends, and only then looks for the first one's Alp_Id_Web.
    VerificarAlpWebNaoClonada(c, AlpWeb_Id);
    const auto linhas = KyOpenQuery(c, QStringLiteral(R"(
        SELECT Id, Seccionamento_Id_Origem
          FROM AlpPassagem
         WHERE ALP_Id = :Alp_Id
         ORDER BY Id)"),
                                    {{"Alp_Id", AlpWeb_Id}});
    // The web ALP's destination becomes its first line's origin: without a line there is none.
    if (linhas->IsEmpty())
        RaiseErrorFmt(SAlpWebSemItinerario, {QString::number(AlpWeb_Id)});
    // Taken before the copying loop, which moves the cursor off the first line and ends at Eof.
    const Variant origem = linhas->FieldByName("Seccionamento_Id_Origem").Value();

    // Alp_Id_Web receives the web ALP's own Id, the mark VerificarAlpWebNaoClonada searches for.
    // The destination agency is copied while the web ALP still has its original one, so the UPDATE
    // near the end must stay after this insert.
    KyExecSQL(c, QStringLiteral(R"(
        INSERT INTO Alp (Pessoa_Id_Cliente, Pessoa_Id_Destino, Pessoa_Docto_Destino, Pessoa_Nome_Destino,
                         Pessoa_Telefone_Destino, Pessoa_Id_AgenteEmitente, Seccionamento_Id_AgenciaEmitente,
                         Seccionamento_Id_AgenciaDestino, Informatizada, Numero, Tipo, DataOperacao, DataCaixa,
                         DataRegistro, HoraRegistro, DataValidade, ValorDinheiro, ValorDespesa, Obs, Idoso, NIT,
                         Contestada, ValorDesconto, Requisicao_Id, Confirmada, Emissor, AlpTransacaoPagamento_Id,
                         AgenciaVirtualProtocolo, Alp_Id_Web)
        SELECT Pessoa_Id_Cliente, Pessoa_Id_Destino, Pessoa_Docto_Destino, Pessoa_Nome_Destino,
               Pessoa_Telefone_Destino, :Agente_Id, :Agencia_Id,
               Seccionamento_Id_AgenciaDestino, Informatizada, Numero, 'Televenda', CURRENT_DATE, NULL,
               CURRENT_DATE, CURRENT_TIME, :DataValidade, ValorDinheiro, ValorDespesa, :Obs, Idoso, NIT,
               Contestada, ValorDesconto, Requisicao_Id, 0, :Emissor, AlpTransacaoPagamento_Id,
               AgenciaVirtualProtocolo, Id
          FROM Alp
         WHERE Id = :Id)"),
              {{"Agente_Id", sessao.GetAsInteger(QStringLiteral("Funcionario_Id"))},
               {"Agencia_Id", sessao.GetAsInteger(QStringLiteral("Seccionamento_Id"))},
               {"DataValidade", validade.datePart(), ftDate},
               {"Obs", SObsAlpWeb + QString::number(AlpWeb_Id)},
               {"Emissor", SEmissor},
               {"Id", AlpWeb_Id}});
    // Read before the next insert on this connection, since each line inserted below replaces the
    // last id.
    const int novo = int(c.LastInsertId());

    // Each line on its own, for its new id; their rows then follow in one statement per table.
    QList<Variant> antigas;
    QList<Variant> novas;
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        const int linha = linhas->FieldByName("Id").AsInteger();
        KyExecSQL(c, QStringLiteral(R"(
            INSERT INTO AlpPassagem (Viagem_Id, Seccionamento_Id_Destino, Seccionamento_Id_Origem, Quantidade, Tarifa,
                                     Seguro, TaxaEmbarque, ALP_Id)
            SELECT Viagem_Id, Seccionamento_Id_Destino, Seccionamento_Id_Origem, Quantidade, Tarifa, Seguro,
                   TaxaEmbarque, :Novo
              FROM AlpPassagem
             WHERE Id = :Linha)"),
                  {{"Novo", novo}, {"Linha", linha}});
        // Both lists grow in the same pass, so position i holds a line's old id in one and its new
        // id in the other.
        antigas << Variant(linha);
        novas << Variant(int(c.LastInsertId()));
    }
    SqlBinds binds;
    const QStringList de = clonarAlpWeb::cawMarcadores("Antiga", antigas, binds);
    const QStringList para = clonarAlpWeb::cawMarcadores("Nova", novas, binds);
    QStringList pares;
    for (qsizetype i = 0; i < de.size(); ++i)
        pares << QStringLiteral("SELECT %1 AS Antiga, %2 AS Nova").arg(de[i], para[i]);
    const QString mapa =
        QStringLiteral(" JOIN (") + pares.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") AS Mapa");
    // A table hanging from the line: its name, its column that points to the line, and the other
    // columns to copy, which must be separated by exactly a comma and a blank for the split below.
    struct Filha {
        const char* tabela;
        const char* linha;
        const char* colunas;
    };
    for (const Filha& f :
         {Filha{"AlpPassagemRecurso", "AlpPassagem_Id", "Seccionamento_Id_Desembarque, Seccionamento_Id_Embarque"},
          Filha{"AlpPassagemAdicional", "ALPPassagem_Id", "TipoAdicionalTarifa_Id, Valor"},
          Filha{"AlpPassagemDesconto", "AlpPassagem_Id", "Tipo, TipoTarifa, Valor"},
          Filha{"AlpPassagemPassageiro", "ALPPassagem_Id", "Nome, CPF, NumDoc, OrgExp, Telefone"}}) {
        const QString tabela = QString::fromLatin1(f.tabela);
        const QString linha = QString::fromLatin1(f.linha);
        const QString colunas = QString::fromLatin1(f.colunas);
        // Puts the source alias before each name: "Tipo, TipoTarifa, Valor" becomes "Filha.Tipo,
        // Filha.TipoTarifa, Filha.Valor".
        QString origemColunas;
        for (const QString& col : colunas.split(QStringLiteral(", ")))
            origemColunas +=
                (origemColunas.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("Filha.") + col;
        KyExecSQL(
            c,
            QStringLiteral("INSERT INTO %1 (%2, %3) SELECT Mapa.Nova, %4 FROM %1 AS Filha%5 ON Mapa.Antiga = Filha.%2"
                           " ORDER BY Filha.Id")
                .arg(tabela, linha, colunas, origemColunas, mapa),
            binds);
    }

    KyExecSQL(c, QStringLiteral("UPDATE Alp SET Seccionamento_Id_AgenciaDestino = :Origem WHERE Id = :Id"),
              {{"Origem", origem}, {"Id", AlpWeb_Id}});
    DM->LogBanco(QStringLiteral("QBX"), QStringLiteral("ClonarALPWEB"), QString::number(AlpWeb_Id), QString(), 0);
    // The new ALP, its lines with their rows and the web ALP's changed destination become
    // permanent together here.
    tx.commit();
    return novo;
}

} // namespace televenda
