/*
 * Carries out the actions behind the ticket detail's buttons, apart from any screen: queries that
 * return ready-to-show datasets, a guarded deletion, web addresses and the rows of the printed
 * sheet. The functions are mostly independent of one another; callers pass the connection,
 * parameters or datasets and receive the result or an error raised through RaiseError. Two share
 * data by contract: TituloVenda sums a column that PassagensDaVenda computes. The BP-e functions
 * all draw on one table of authorities, so a state's host, scheme and path are changed there.
 */
#include "AcoesDetalhe.h"

#include "DetalhePassagem.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyZQuery.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uParametro.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace detalhePassagem {

namespace {

// The BP-e consultation of each authority: the states it serves, its host parameter, whether it
// serves over TLS and its path.
struct TAutoridadeBPe {
    QStringList Estados;
    // Set only for the entry shared by many states: "rs" finds it, while "sp" finds nothing
    // because the other entries compare exactly.
    bool IgnorarCaixa;
    const char* Parametro;
    bool Tls;
    const char* Caminho;
};

// Built once, on the first call, and not changed afterwards, so the pointers AutoridadeDe hands
// out stay valid.
const std::vector<TAutoridadeBPe>& Autoridades()
{
    static const std::vector<TAutoridadeBPe> a = {
        {{QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
          QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
          QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"),
          QStringLiteral("RN"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SE"),
          QStringLiteral("TO")},
         true,
         "BPeHostSVRS",
         true,
         "/bpe/qrCode"},
        {{QStringLiteral("MS")}, false, "BPeHostMS", false, "/bpe/qrcode"},
        {{QStringLiteral("PR")}, false, "BPeHostPR", true, "/bpe/qrcode"},
        {{QStringLiteral("SP")}, false, "BPeHostSP", true, "/BPe/qrcode"},
        {{QStringLiteral("MT")}, false, "BPeHostMT", true, "/BPe/qrcode"},
        {{QStringLiteral("MG")}, false, "BPeHostMG", true, "/portalbpe/sistema/qrcode"},
    };
    return a;
}

// The first entry that lists the state wins, so a state should be in one entry only. An unlisted
// or empty code gives nullptr, which callers turn into an empty result.
const TAutoridadeBPe* AutoridadeDe(const QString& UF)
{
    for (const TAutoridadeBPe& a : Autoridades())
        if (a.Estados.contains(UF, a.IgnorarCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive))
            return &a;
    return nullptr;
}

// Serves both as the size of the two text columns and as the cut applied to their lines; the two
// must stay equal.
constexpr int kLarguraImpressao = 200;

} // namespace

// The dots pad each label to the same width so that the colons line up. Lines are joined with CRLF
// and the last one has no break, so whoever appends this text supplies any separator.
QString HistoricoExclusaoDesconto(const TExclusaoDesconto& E, const QString& DataHoraServidor)
{
    return QStringList{QStringLiteral("Operação.....: Exclusão de desconto"),
                       QStringLiteral("Seccionamento: ") + E.Seccionamento_Codigo + QStringLiteral(" - ")
                           + E.Seccionamento_Nome,
                       QStringLiteral("Usuário......: ") + E.Usuario_Login + QStringLiteral(" - ") + E.Usuario_Nome,
                       QStringLiteral("Data e hora..: ") + DataHoraServidor + QStringLiteral(" (Servidor)"),
                       QStringLiteral("Número recibo: ") + QString::number(E.NumeroRecibo),
                       QStringLiteral("Tipo.........: ") + E.TipoDesconto,
                       QStringLiteral("Valor........: ") + E.Valor}
        .join(QStringLiteral("\r\n"));
}

// GravarHistorico runs inside the block that is retried on a deadlock, so it may be called more
// than once. It should write through the same connection, or its text would not share the fate of
// the deletion.
void ExcluirDescontoPassagem(SqlConnection& Conexao, const TExclusaoDesconto& E,
                             const std::function<void(const QString& Texto)>& GravarHistorico)
{
    KyRetryOnDeadlock(Conexao, [&] {
        // FOR UPDATE locks the item until the transaction ends, and reading it first lets the two
        // refusals be told apart: an item that is gone and one that already has a cash date.
        auto item = KyOpenQuery(
            Conexao, QStringLiteral("SELECT Id, DataCaixa FROM RoDaz.DescontoItem WHERE Id = :Id FOR UPDATE"),
            {{"Id", E.NumeroRecibo}});
        if (item->IsEmpty())
            RaiseError(SNenhumRegistro);
        if (!item->FieldByName("DataCaixa").IsNull())
            RaiseError(SVinculadoCaixa);
        // The cash date is tested again by the delete itself: a closing never loses an item it took.
        if (KyExecSQL(Conexao, QStringLiteral("DELETE FROM RoDaz.DescontoItem WHERE Id = :Id AND DataCaixa IS NULL"),
                      {{"Id", E.NumeroRecibo}})
            != 1)
            RaiseError(SVinculadoCaixa);
        // The moment comes from the database server, not from the workstation clock, and is read
        // only once the delete has removed its one row.
        const QString agora = DateTimeToStr(KyScalar(Conexao, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime());
        GravarHistorico(HistoricoExclusaoDesconto(E, agora));
    });
}

std::unique_ptr<TKyZReadOnlyQuery> CupomDaPassagem(SqlConnection& Conexao, const TChavePassagem& Chave)
{
    // The typed keys are brought to the padded form of the stored columns, as the query compares
    // them by plain equality.
    const TChavePassagem c = TChavePassagem::De(Chave.Codigo, Chave.Modelo, Chave.Serie, Chave.Bilhete);
    // The inner joins give no row for a ticket without a coupon, while the left joins keep a
    // coupon whose agency or user is not found. IFNULL on the user's name matters because CONCAT
    // with a null is null: a nameless user would otherwise lose the identifier too.
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT CupomDesconto.Id, CupomDesconto.Cupom,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Agencia, CupomDesconto.DataHoraRegistro,
               CupomDesconto.Percentagem, CupomDesconto.DescontoMaximoPermitido, CupomDesconto.DataVigenciaInicial,
               CupomDesconto.DataVigenciaFinal, CONCAT(Usuarios.IdUser, ' - ', IFNULL(Usuarios.Nome, '')) AS Usuario
          FROM RoDaz.MVDQA50 AS Passagem
          JOIN CupomDescontoItem ON CupomDescontoItem.MVDQA50_Id = Passagem.Id
          JOIN CupomDesconto ON CupomDesconto.Id = CupomDescontoItem.CupomDesconto_Id
          LEFT JOIN Seccionamento ON Seccionamento.Id = CupomDesconto.Seccionamento_Id
          LEFT JOIN Usuarios ON Usuarios.IdUser = CupomDesconto.Usuario_Id
         WHERE Passagem.Codigo = :Codigo AND Passagem.Modelo = :Modelo AND Passagem.Serie = :Serie
           AND Passagem.Bilhete = :Bilhete
         ORDER BY CupomDescontoItem.Id)"),
                       {{"Codigo", c.Codigo}, {"Modelo", c.Modelo}, {"Serie", c.Serie}, {"Bilhete", c.Bilhete}});
}

QString ParametroHostBPe(const QString& UF)
{
    const TAutoridadeBPe* a = AutoridadeDe(UF);
    return a ? QLatin1String(a->Parametro) : QString();
}

QString CaminhoConsultaBPe(const QString& UF)
{
    const TAutoridadeBPe* a = AutoridadeDe(UF);
    return a ? QLatin1String(a->Caminho) : QString();
}

// The environment is read first but judged only after the state is found, so a state without an
// authority gives an empty address even if the parameter is malformed. Callers must therefore test
// for an empty address as well as expect errors.
QUrl EnderecoConsultaBPe(TParametro& Parametros, const QString& Modelo, const QString& ChaveAcesso)
{
    const QString textoAmbiente = Parametros.AsString(SParametroAmbienteBPe).trimmed();
    bool ambienteOk = false;
    const int ambiente = textoAmbiente.toInt(&ambienteOk);
    // Positions count from zero after trimming: "1234567SP01" gives "SP". A model of seven
    // characters or fewer gives an empty state, hence an empty address.
    const QString uf = Modelo.trimmed().mid(7, 2);
    const TAutoridadeBPe* a = AutoridadeDe(uf);
    if (!a)
        return {};
    if (!ambienteOk)
        RaiseError(QStringLiteral("O parâmetro \"BPeTipoAmbiente\" deve ser um número inteiro: %1").arg(textoAmbiente));
    const QString chave = ChaveAcesso.trimmed();
    if (!QRegularExpression(QStringLiteral("^[0-9]{44}$")).match(chave).hasMatch())
        RaiseError(QStringLiteral("A chave de acesso do BP-e deve ter 44 dígitos: %1").arg(chave));
    const QString host = Parametros.AsString(QLatin1String(a->Parametro)).trimmed();
    QUrl url;
    url.setScheme(a->Tls ? QStringLiteral("https") : QStringLiteral("http"));
    // Strict mode refuses a parameter that holds more than a host name, such as one with a scheme
    // or a path, and the test below then raises.
    url.setHost(host, QUrl::StrictMode);
    url.setPath(QLatin1String(a->Caminho));
    // The host is tested besides isValid because an address may be valid without having a host.
    if (host.isEmpty() || !url.isValid() || url.host().isEmpty())
        RaiseError(QStringLiteral("Endereço de consulta do BP-e não configurado para %1: %2")
                       .arg(uf, QLatin1String(a->Parametro)));
    // The environment is written back from the parsed integer, so a parameter of " 01 " goes out
    // as tpAmb=1.
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("chBPe"), chave);
    q.addQueryItem(QStringLiteral("tpAmb"), QString::number(ambiente));
    url.setQuery(q);
    return url;
}

// Both the scheme and a host are required: "nota.pdf" has neither, and a file address fails on its
// scheme. The error shows the link as received, before trimming.
QUrl LinkPDFNFSe(const QString& Link)
{
    const QUrl url(Link.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (esquema != QStringLiteral("http") && esquema != QStringLiteral("https")))
        RaiseError(QStringLiteral("O link do PDF da NFS-e não é um endereço da internet: %1").arg(Link));
    return url;
}

// TipoContrato is filled in even when no query comes back, so the caller can tell what kind of
// contract it was. The returned pointer is null for other kinds and must be tested before use.
std::unique_ptr<TKyZReadOnlyQuery> ItensRequisicao(SqlConnection& Conexao, int Requisicao, QString& TipoContrato)
{
    if (Requisicao <= 0)
        RaiseError(SNenhumRegistro);
    TipoContrato = KyScalar(Conexao, QStringLiteral(R"(
        SELECT Contrato.TipoContrato
          FROM Requisicao
          JOIN Contrato ON Contrato.Id = Requisicao.Contrato_Id
         WHERE Requisicao.Id = :Requisicao)"),
                            {{"Requisicao", Requisicao}})
                       .toString();
    if (TipoContrato != QStringLiteral("Passagem Requisitada"))
        return {};
    // The inner select names the parts so that the outer one can combine them. With fare 100,
    // insurance 2, extras 3 and boarding fee 5, Unitario is 110; a surcharge of 4 and a discount
    // of 10 make Valor 104. Each part is wrapped in IFNULL because a single null would make the
    // whole sum null.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Dados.*, Dados.Unitario + Dados.Acrescimo - Dados.Desconto AS Valor
          FROM (
        SELECT 1 AS Quantidade,
               CONCAT(IFNULL(PassagemTemp.A50cBilhete, ''), ' - ', IFNULL(Origem.Nome, ''), ' X ',
                      IFNULL(Destino.Nome, ''), ' - ', TRIM(IFNULL(PassagemTemp.A50cModelo, '')), ' / ',
                      TRIM(IFNULL(PassagemTemp.A50cSerie, ''))) AS Descricao,
               IFNULL(PassagemTemp.A50nTarifa, 0) AS ValorTarifa, IFNULL(PassagemTemp.Seguro, 0) AS ValorSeguro,
               IFNULL(PassagemTemp.Adicionais, 0) AS ValorAdicionais,
               IFNULL(PassagemTemp.TaxaEmbarque, 0) AS ValorTaxaEmbarque,
               IFNULL(PassagemTemp.A50nTarifa, 0) + IFNULL(PassagemTemp.Seguro, 0) + IFNULL(PassagemTemp.Adicionais, 0)
               + IFNULL(PassagemTemp.TaxaEmbarque, 0) AS Unitario,
               IFNULL(PassagemTemp.ValorDesconto, 0) AS Desconto, IFNULL(PassagemTemp.ValorAcrescimo, 0) AS Acrescimo,
               IF(PassagemTemp.Situacao = 'Cancelada', CONCAT('(', PassagemTemp.Situacao, ')'), PassagemTemp.Situacao)
                   AS Tipo,
               PassagemTemp.Id
          FROM PassagemTemp
          LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = PassagemTemp.A50cCodOrig
          LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = PassagemTemp.A50cCodDes
         WHERE PassagemTemp.Requisicao_Id = :Requisicao
               ) AS Dados
         ORDER BY Dados.Id)"),
                         {{"Requisicao", Requisicao}});
    // Id is selected only to order the rows, so it is kept out of the grid.
    q->FieldByName("Id").setVisible(false);
    SetFieldsDisplay(*q, {{"Quantidade", "Qtd", 5},
                          {"Descricao", "Descrição", 55},
                          {"ValorTarifa", "Tarifa", 8},
                          {"ValorSeguro", "Seguro", 8},
                          {"ValorAdicionais", "Adicionais", 8},
                          {"ValorTaxaEmbarque", "Embarque", 8},
                          {"Unitario", "Unitário", 8},
                          {"Desconto", "Desconto", 8},
                          {"Acrescimo", "Acréscimo", 8},
                          {"Valor", "Valor", 8},
                          {"Tipo", "Tipo", 10}});
    // Shows at least two decimals and up to four, so 12.5 has two and 12.3456 keeps them all.
    for (const char* c : {"ValorTarifa", "ValorSeguro", "ValorAdicionais", "ValorTaxaEmbarque", "Unitario", "Desconto",
                          "Acrescimo", "Valor"})
        q->FieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral("#,##0.00##"));
    return q;
}

std::unique_ptr<TKyZReadOnlyQuery> PassagensDaVenda(SqlConnection& Conexao, int Venda_Id)
{
    // UNION drops repeats, so a ticket found in two item tables is listed, and later summed, once.
    // Discounts are summed in a subquery rather than joined, which would repeat the ticket for
    // each discount: charges of 120 with discounts of 15 and 5 give one row of 100. The null-safe
    // <=> keeps tickets whose SitBilh is null; a plain = would drop them. A missing time counts as
    // 00:00, since TIMESTAMP with a null part would be null.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Passagem.Id AS Passagem_Id, Passagem.Codigo, TRIM(Passagem.Modelo) AS Modelo, TRIM(Passagem.Serie) AS Serie,
               Passagem.Bilhete, TIMESTAMP(Passagem.Viagem, IFNULL(Passagem.HorPart, '00:00')) AS Viagem,
               TIMESTAMP(Passagem.Venda, IFNULL(Passagem.Hora, '00:00')) AS Venda,
               TIMESTAMP(Passagem.Saida, IFNULL(Passagem.HorInic, '00:00')) AS Saida, Passagem.Poltrona,
               IFNULL(Passagem.Tarifa, 0) + IFNULL(Complemento.IntermediacaoValor, 0)
               + IFNULL(Complemento.TaxaServicoValor, 0) + IFNULL(Passagem.Seguro, 0) + IFNULL(Passagem.Balsa, 0)
               + IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.TaxaEmb, 0)
               - IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                          WHERE DescontoItem.Empresa = Passagem.Codigo AND DescontoItem.Modelo = TRIM(Passagem.Modelo)
                            AND DescontoItem.Serie = TRIM(Passagem.Serie)
                            AND DescontoItem.Bilhete = Passagem.Bilhete), 0) AS ValorPassagem,
               Passagem.TipoBilh, TipoBilhete.Descricao AS TipoBilhete_Descricao,
               CASE Passagem.SitBilh WHEN 'N' THEN 'NORMAL' WHEN 'C' THEN 'CANCELADA' WHEN 'D' THEN 'DEVOLVIDA'
                    WHEN 'S' THEN 'SUBSTITUÍDA' ELSE Passagem.SitBilh END AS Situacao,
               Passagem.CodLin AS Linha_Codigo, IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Sentido,
               Passagem.CodOrig AS Origem_Codigo, Passagem.CodDes AS Destino_Codigo,
               Passagem.CodEmb AS Embarque_Codigo, Passagem.Desemb AS Desembarque_Codigo, Passagem.NomePass,
               Passagem.NumDoc, Passagem.Fone
          FROM (SELECT MVDQA50_Id FROM VendaItem WHERE Venda_Id = :Venda
                UNION SELECT MVDQA50_Id FROM VendaItemECF WHERE Venda_Id = :Venda
                UNION SELECT MVDQA50_Id FROM VendaItemBPe WHERE Venda_Id = :Venda
                UNION SELECT MVDQA50_Id FROM VendaItemTerceiro WHERE Venda_Id = :Venda) AS Item
          JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.Id = Item.MVDQA50_Id
          LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
          LEFT JOIN TipoBilhete ON TipoBilhete.Codigo = Passagem.TipoBilh
         WHERE NOT (Passagem.SitBilh <=> 'E')
         ORDER BY Passagem.Id)"),
                         {{"Venda", Venda_Id}});
    // Hidden from the grid but still readable by code through FieldByName.
    for (const char* c : {"Passagem_Id", "Venda", "TipoBilh"})
        q->FieldByName(QLatin1String(c)).setVisible(false);
    SetFieldsDisplay(*q, {{"Codigo", "Empresa", 8},
                          {"Modelo", "Modelo", 15},
                          {"Serie", "Série", 8},
                          {"Bilhete", "Bilhete", 15},
                          {"Saida", "Saída", 18},
                          {"ValorPassagem", "Valor", 10},
                          {"TipoBilhete_Descricao", "Tipo", 15},
                          {"Situacao", "Situação", 8},
                          {"Linha_Codigo", "Linha", 8},
                          {"Origem_Codigo", "Origem", 8},
                          {"Destino_Codigo", "Destino", 8},
                          {"Embarque_Codigo", "Embarque", 8},
                          {"Desembarque_Codigo", "Desembarque", 8},
                          {"NomePass", "Passageiro", 30},
                          {"NumDoc", "Nº Documento", 15},
                          {"Fone", "Telefone", 15}});
    q->FieldByName("ValorPassagem").setDisplayFormat(QStringLiteral("#,##0.00"));
    return q;
}

// Needs the ValorPassagem column of PassagensDaVenda and adds up every row there, whatever its
// situation: 80.50 and 19.50 give 100.00. It walks the caller's own dataset and leaves it on the
// first row, so a previous selection is lost.
QString TituloVenda(DataSet& Passagens, int Venda_Id)
{
    Currency total;
    for (Passagens.First(); !Passagens.Eof(); Passagens.Next())
        total += Passagens.FieldByName("ValorPassagem").AsCurrency();
    Passagens.First();
    return QStringLiteral("Venda N° ") + QString::number(Venda_Id) + QStringLiteral(" no valor total de R$ ")
           + total.toFixed(2);
}

QString TextoAcerto(SqlConnection& Conexao, int AcertoTEF_Id)
{
    // The left joins keep a settlement that lacks a card brand, network or payment plan, and
    // CONCAT_WS skips nulls, so a lone brand shows without a dangling " - ". A settlement linked
    // to several PlanoAcerto rows comes back once for each.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT AcertoTEF.Id, AcertoTEF.DataRegistro AS DataOperacao,
               CONCAT_WS(' - ', BandeiraTEF.Descricao, RedeTEF.Descricao) AS TipoOperacao,
               PlanoPagto.Descricao AS PlanoPagto, AcertoTEF.CodigoAutorizacao, AcertoTEF.NSU, AcertoTEF.QtdParcela,
               PlanoAcerto.Valor
          FROM AcertoTEF
          LEFT JOIN BandeiraTEF ON BandeiraTEF.Id = AcertoTEF.BandeiraTEF_Id
          LEFT JOIN RedeTEF ON RedeTEF.Id = AcertoTEF.RedeTEF_Id
          LEFT JOIN PlanoAcertoTef ON PlanoAcertoTef.AcertoTEF_Id = AcertoTEF.Id
          LEFT JOIN PlanoAcerto ON PlanoAcerto.Id = PlanoAcertoTef.PlanoAcerto_Id
          LEFT JOIN PlanoPagto ON PlanoPagto.Id = PlanoAcerto.PlanoPagto_Id
         WHERE AcertoTEF.Id = :Id)"),
                         {{"Id", AcertoTEF_Id}});
    QString texto;
    const QString crlf = QStringLiteral("\r\n");
    // Writes one complete block per row, so several linked values repeat the heading with a
    // different Valor. An identifier that is not found skips the loop and leaves the text empty.
    for (q->First(); !q->Eof(); q->Next()) {
        const auto valor = [&](const char* c) { return q->FieldByName(QLatin1String(c)).AsString(); };
        texto += QStringLiteral("Acerto n.º ") + valor("Id") + crlf + QStringLiteral("----------") + crlf;
        texto += QStringLiteral("Data da operação: ") + q->FieldByName("DataOperacao").DisplayText() + crlf;
        texto += QStringLiteral("Tipo de operação: ") + valor("TipoOperacao") + crlf;
        texto += QStringLiteral("Autorização.....: ") + valor("CodigoAutorizacao") + crlf;
        texto += QStringLiteral("NSU.............: ") + valor("NSU") + crlf;
        texto += QStringLiteral("Parcelas........: ") + valor("QtdParcela") + crlf;
        // A null value leaves the line blank instead of showing it as zero.
        texto += QStringLiteral("Valor...........: ")
                 + (q->FieldByName("Valor").IsNull()
                        ? QString()
                        : FormatCurr(QStringLiteral("#,##0.00"), q->FieldByName("Valor").AsCurrency()))
                 + crlf;
        texto += QStringLiteral("----------") + crlf;
    }
    return texto;
}

// Rebuilds Impressao from scratch at each call, because its columns follow those of the ticket row
// received. Passagem is read at its current row and is not moved, whereas Descontos is walked from
// start to end.
void MontarImpressaoDetalhe(DataSet& Passagem, const QString& Historico, DataSet* Descontos,
                            TKyClientDataSet& Impressao)
{
    // The dataset is closed before its field definitions are replaced, as they describe the
    // structure that CreateDataSet is about to build.
    if (Impressao.Active())
        Impressao.Close();
    Impressao.FieldDefs().Clear();
    // The prefix keeps a ticket column from clashing with the Historico and Desconto columns added
    // below.
    for (int i = 0; i < Passagem.FieldCount(); ++i) {
        const Field& f = Passagem.FieldAt(i);
        Impressao.FieldDefs().Add(QStringLiteral("Passagem_") + f.FieldName(), f.DataType(), f.Size());
    }
    // Wider than the layout's 60 characters, so that the 65-dash rules and long history lines
    // reach the layout whole.
    Impressao.FieldDefs().Add(QStringLiteral("Historico"), ftString, kLarguraImpressao);
    Impressao.FieldDefs().Add(QStringLiteral("Desconto"), ftString, kLarguraImpressao);
    Impressao.CreateDataSet();

    // Splitting at LF and then dropping a final CR accepts both kinds of line break.
    QStringList historico = Historico.split(QLatin1Char('\n'));
    for (QString& l : historico)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A closing break leaves an empty last piece: "A\r\nB\r\n" splits into "A", "B" and "", and
    // prints two lines. Blank lines in the middle are kept, and an empty history ends up with no
    // lines at all.
    if (!historico.isEmpty() && historico.last().isEmpty())
        historico.removeLast();
    QStringList descontos;
    // A null or closed discount dataset simply gives no discount lines.
    if (Descontos && Descontos->Active()) {
        bool primeiro = true;
        for (Descontos->First(); !Descontos->Eof(); Descontos->Next()) {
            // The rule goes before each discount except the first, so none is left hanging after
            // the last.
            if (!primeiro)
                descontos << QString(65, QLatin1Char('-'));
            primeiro = false;
            for (int i = 0; i < Descontos->FieldCount(); ++i) {
                const Field& f = Descontos->FieldAt(i);
                if (f.Visible())
                    descontos << LinhaBloco(f.DisplayLabel(), f.DisplayText());
            }
        }
        // Walking the rows left the cursor at the end; this puts a grid on the same dataset back
        // on its first row.
        Descontos->First();
    }
    // The longer list decides: 3 history lines and 5 discount lines give 5 rows, the last two
    // without Historico. The 1 guarantees a row, and so the ticket's own data, when both lists are
    // empty.
    const int linhas = std::max<int>({1, int(historico.size()), int(descontos.size())});
    for (int r = 0; r < linhas; ++r) {
        Impressao.Append();
        // The ticket's fields are repeated on every row, so the layout can read them whichever row
        // it is printing.
        for (int i = 0; i < Passagem.FieldCount(); ++i) {
            const Field& f = Passagem.FieldAt(i);
            Impressao.ForceValue(QStringLiteral("Passagem_") + f.FieldName(), f.Value());
        }
        // Past the end of the shorter list its column is left unset. The cut to the column's size
        // applies to each line separately, and what exceeds it is dropped, not wrapped.
        if (r < historico.size())
            Impressao.ForceValue(QStringLiteral("Historico"), historico[r].left(kLarguraImpressao));
        if (r < descontos.size())
            Impressao.ForceValue(QStringLiteral("Desconto"), descontos[r].left(kLarguraImpressao));
        Impressao.Post();
    }
    // Appending left the cursor on the last row; printing is to start from the first.
    Impressao.First();
}

} // namespace detalhePassagem
