/*
 * Builds the purchase message of one tele-sale as an HTML page and, on the sending path, stores it
 * as a row of EnviarEmail. MontarEmailCompra runs one query, fills the company tags of the page,
 * puts in the data block from the first row, then the receipt, and last the ticket rows gathered
 * by walking the whole result. The order matters, because the receipt and ticket tags stand inside
 * the data block and reach the page only with it. EnviarEmailCompra builds the message before
 * inserting, so a failure while building leaves the queue as it was.
 */
#include "EmailCompraTelevenda.h"

#include "DataModule.h"
#include "DataSet.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "uParametro.h"

#include <QRegularExpression>

namespace emailCompra {

// The placeholder gets Alp_Id, the record's id, since without a row there is no voucher number to
// show.
const QString SSemDados = QStringLiteral("Não foi possível montar o e-mail da Televenda %s: dados não encontrados.");
// Ends in a blank because the voucher number is appended straight after it: number 1234 gives
// "Compra via televenda nº 1234".
const QString SAssunto = QStringLiteral("Compra via televenda nº ");
// Stands in for a null trip time only; the query writes the same words itself for a missing
// passenger or seat, so a change of wording has to be made in both places.
const QString SEmAberto = QStringLiteral("Em aberto");

// The page: the company's logo and the data block inside one bordered box.
const QString SPagina = QStringLiteral(R"(<!DOCTYPE html>
<html lang="pt-BR" style="margin: 0; padding: 0;">
<head>
<meta charset="utf-8">
<title><#Empresa_Nome> - <#Empresa_Slogan></title>
<meta name="ViewPort" content="width=device-width; initial-scale=1.0;">
<meta name="FullScreen" content="true">
<meta name="HandheldFriendly" content="true">
<meta name="MobileOptimized" content="640">
</head>
<body style="margin: 0; padding: 0; max-width: 912px; color: #333; font-family: Arial, Verdana, sans-serif; font-size: 11px;">
<div style="border: 1px solid #CCC;">
<img src="<#Empresa_Logo>" alt="<#Empresa_Nome> - <#Empresa_Slogan>" style="width: 100%;">
<#HTML_Televenda_EstruturaDados>
</div>
</body>
</html>
)");

// Tags named like a column alias of SConsulta are filled by the loop over the fields in
// MontarEmailCompra, so renaming an alias there means renaming its tag here. Comprovante_TEF and
// SHTML_TelevendaEstruturaItens match no alias: they are still in the text after that loop and are
// filled by name afterwards.
const QString SEstruturaDados = QStringLiteral(R"(<div style="padding: 2%;">
<h2>Prezado cliente,</h2>
<p>Sua compra foi conclu&iacute;da com sucesso, abaixo est&atilde;o as informa&ccedil;&otilde;es detalhadas:</p>
<br>
<div class="dados-comprador" style="float: left; width: 45%; padding: 1%; border: 1px solid #CCC;">
<h3>Compra</h3>
<p class="voucher" style="font-weight: bold; color: green; text-align: center; border-top: 2px solid #CCC; border-bottom: 2px solid #CCC;">TELEVENDA: <#VOUCHER_Numero></p>
<h3>Responsável pela compra:</h3>
<p><b>Nome:</b> <#ClientePagador_Nome></p>
<p><b>Documento:</b> <#ClientePagador_CPFCNPJ></p>
<p><b>Telefone:</b> <#ClientePagador_Telefone></p>
<h3>Responsável pela retirada da(s) passagem(ns):</h3>
<p><b>Nome:</b> <#ResponsavelRetirada_Nome></p>
<p><b>Documento:</b> <#ResponsavelRetirada_CPFCNPJ></p>
<p><b>Telefone:</b> <#ResponsavelRetirada_Telefone></p>
<h3>Agência de retirada:</h3>
<p><#AgenciaDestinoAlp_Nome></p>
</div>
<div class="cupom" style="float: left; width: 45%; padding: 1%; border: 1px solid #CCC;">
<h3>Cupom</h3>
<p style="text-align: center; font-family: 'Courier New', Courier, monospace;"><#Comprovante_TEF></p>
</div>
<div style="clear: both;"></div>
<h3 id="retirada-agencia" style="color: #1a1ecc;">Passagens com retirada na agência</h3>
<table style="width: 98%; border-bottom: 1px dashed #CCC;">
<tr><th>Origem</th><th>Destino</th><th>Previs&atilde;o da partida</th><th>Passageiro</th><th>Poltrona</th><th>Valor</th></tr>
<#SHTML_TelevendaEstruturaItens>
</table>
<p class="aviso" style="font-size: 90%; margin-top: 30px;">O c&oacute;digo deste voucher n&atilde;o tem valor de passagem, devendo ser trocado pela passagem nas condi&ccedil;&otilde;es
        j&aacute; descritas no aceite, com anteced&ecirc;ncia de 40 minutos da partida do &ocirc;nibus.</p>
<p class="aviso" style="font-size: 90%; margin-top: 30px;">(*) Hor&aacute;rio de ve&iacute;culo em tr&acirc;nsito o qual est&aacute; sujeito a atraso.</p>
<br><br>
</div>
)");

// These tags are filled one by one, not by the loop over the fields: AgenciaOrigem_Nome and
// AgenciaDestino_Nome take the columns ending in NomeUF, so they show the name with its state, as
// in "Centro-SP". The currency sign belongs to the template, so Valor must arrive as the bare
// number.
const QString SItem = QStringLiteral(
    R"(<tr><td style="padding: 4px;"><#AgenciaOrigem_Nome></td><td style="padding: 4px;"><#AgenciaDestino_Nome></td><td style="padding: 4px;"><#Viagem_DataHora></td><td style="padding: 4px;"><#Passageiro_Nome></td><td style="padding: 4px;"><#Poltrona></td><td style="padding: 4px;">R$ <#Valor></td></tr>
)");

// One row per line, and per reservation of a line with reservations.
const QString SConsulta = QStringLiteral(R"(
    SELECT Alp.Numero AS VOUCHER_Numero,
           Alp.DataOperacao,
           CONCAT(AgenciaDestinoAlp.Codigo, ' - ', AgenciaDestinoAlp.Nome) AS AgenciaDestinoAlp_Nome,
           Cliente.Nome AS ClientePagador_Nome,
           IFNULL(ClienteFisica.CPF, ClienteJuridica.CNPJ) AS ClientePagador_CPFCNPJ,
           Cliente.Telefone1 AS ClientePagador_Telefone,
           IFNULL(Alp.Pessoa_Nome_Destino, Coletor.Nome) AS ResponsavelRetirada_Nome,
           IFNULL(Alp.Pessoa_Docto_Destino, IFNULL(ColetorFisica.CPF, ColetorJuridica.CNPJ))
               AS ResponsavelRetirada_CPFCNPJ,
           IFNULL(Alp.Pessoa_Telefone_Destino, Coletor.Telefone1) AS ResponsavelRetirada_Telefone,
           CONCAT(Origem.Nome, '-', OrigemUF.Sigla) AS AgenciaOrigem_NomeUF,
           CONCAT(Destino.Nome, '-', DestinoUF.Sigla) AS AgenciaDestino_NomeUF,
           ADDTIME(CAST(MVDQA50.Viagem AS DATETIME), MVDQA50.HorPart) AS ViagemDataHora,
           IFNULL(UPPER(MVDQA50.NomePass), 'Em aberto') AS NomePassageiro,
           IFNULL(CAST(MVDQA50.Poltrona AS CHAR), 'Em aberto') AS NumeroPoltrona,
           (IFNULL(AlpPassagem.Tarifa, 0) + IFNULL(AlpPassagem.Seguro, 0) + IFNULL(AlpPassagem.TaxaEmbarque, 0)
            + IFNULL((SELECT SUM(AlpPassagemAdicional.Valor) FROM AlpPassagemAdicional
                       WHERE AlpPassagemAdicional.ALPPassagem_Id = AlpPassagem.Id), 0)
            - IFNULL((SELECT SUM(AlpPassagemDesconto.Valor) FROM AlpPassagemDesconto
                       WHERE AlpPassagemDesconto.AlpPassagem_Id = AlpPassagem.Id), 0))
           * IFNULL(AlpPassagem.Quantidade, 0) AS Valor,
           Recebimento.ComprovanteTEF,
           COALESCE(Recebimento.ComprovanteTEF,
                    (SELECT AcertoTEF.Comprovante
                       FROM AlpAcertoTEF
                       JOIN AcertoTEF ON AcertoTEF.Id = AlpAcertoTEF.AcertoTEF_Id
                      WHERE AlpAcertoTEF.ALP_Id = Alp.Id
                      ORDER BY AlpAcertoTEF.Id DESC
                      LIMIT 1),
                    (SELECT AcertoTEF.Comprovante2Via
                       FROM ALPPlanoAcerto
                       JOIN PlanoAcerto ON PlanoAcerto.Id = ALPPlanoAcerto.PlanoAcerto_Id
                       JOIN PlanoAcertoTef ON PlanoAcertoTef.PlanoAcerto_Id = PlanoAcerto.Id
                       JOIN AcertoTEF ON AcertoTEF.Id = PlanoAcertoTef.AcertoTEF_Id
                      WHERE ALPPlanoAcerto.ALP_Id = Alp.Id
                      ORDER BY PlanoAcertoTef.Id DESC
                      LIMIT 1),
                    '') AS Comprovante
      FROM Alp
      JOIN Seccionamento AS AgenciaDestinoAlp ON AgenciaDestinoAlp.Id = Alp.Seccionamento_Id_AgenciaDestino
      JOIN Pessoa AS Cliente ON Cliente.Id = Alp.Pessoa_Id_Cliente
      LEFT JOIN PessoaFisica AS ClienteFisica ON ClienteFisica.Pessoa_Id = Cliente.Id
      LEFT JOIN PessoaJuridica AS ClienteJuridica ON ClienteJuridica.Pessoa_Id = Cliente.Id
      LEFT JOIN Pessoa AS Coletor ON Coletor.Id = Alp.Pessoa_Id_Destino
      LEFT JOIN PessoaFisica AS ColetorFisica ON ColetorFisica.Pessoa_Id = Coletor.Id
      LEFT JOIN PessoaJuridica AS ColetorJuridica ON ColetorJuridica.Pessoa_Id = Coletor.Id
      LEFT JOIN (SELECT ComprovanteTEF
                   FROM AlpRecebimento
                  WHERE AlpRecebimento.ALP_Id = :ALP_Id
                  ORDER BY AlpRecebimento.Id DESC
                  LIMIT 1) AS Recebimento ON TRUE
      LEFT JOIN AlpPassagem ON AlpPassagem.ALP_Id = Alp.Id
      LEFT JOIN AlpPassagemReserva ON AlpPassagemReserva.AlpPassagem_Id = AlpPassagem.Id
      LEFT JOIN RoDaz.MVDQA50 ON MVDQA50.Id = AlpPassagemReserva.MVDQA50_Id
      LEFT JOIN Seccionamento AS Origem ON Origem.Id = AlpPassagem.Seccionamento_Id_Origem
      LEFT JOIN Localidade AS OrigemLocalidade ON OrigemLocalidade.Id = Origem.Localidade_Id
      LEFT JOIN UF AS OrigemUF ON OrigemUF.Id = OrigemLocalidade.UF_Id
      LEFT JOIN Seccionamento AS Destino ON Destino.Id = AlpPassagem.Seccionamento_Id_Destino
      LEFT JOIN Localidade AS DestinoLocalidade ON DestinoLocalidade.Id = Destino.Localidade_Id
      LEFT JOIN UF AS DestinoUF ON DestinoUF.Id = DestinoLocalidade.UF_Id
     WHERE Alp.Id = :ALP_Id
     ORDER BY AlpPassagem.Id, AlpPassagemReserva.Id)");

// Reads from the row the query stands on, so its result changes with q->Next(). The display text
// is already escaped on return, so callers must not escape it again.
QString texto(const DataSet& q, const char* campo)
{
    return EscaparHtml(q.FieldByName(QLatin1String(campo)).DisplayText());
}

// The receipt as the e-mail prints it: braces as blanks, the second copy's heading as 17 blanks,
// each piece between backslashes upper-cased on a line of its own.
QString comprovante(const Field& f)
{
    if (f.IsNull())
        return QString();
    QString t = f.AsString();
    t.replace(QLatin1Char('{'), QLatin1Char(' ')).replace(QLatin1Char('}'), QLatin1Char(' '));
    t = ReplaceAllText(t, QStringLiteral("2a VIA-ESTABELECIMENTO"), QString(17, QLatin1Char(' ')));
    QString r;
    // Upper-casing comes before escaping, since the other way round would also turn the letters of
    // the entities into capitals. The line break is added after escaping, or it would be printed
    // as text. Empty pieces are kept by split, so two backslashes in a row give an empty line.
    for (const QString& parte : t.split(QLatin1Char('\\')))
        r += EscaparHtml(parte.toUpper()) + QStringLiteral("<br>");
    return r;
}

} // namespace emailCompra

// Works in one pass over the characters, so the ampersand of an entity it has just written is not
// escaped again. Two calls on the same text do escape it twice, so a value must go through it
// once: a lone ampersand becomes 5 characters, and a second call would make them 9.
QString EscaparHtml(const QString& Texto)
{
    QString r;
    // A starting size only: the text grows past it when a character becomes an entity.
    r.reserve(Texto.size());
    for (const QChar c : Texto) {
        switch (c.unicode()) {
        case '&': r += QStringLiteral("&amp;"); break;
        case '<': r += QStringLiteral("&lt;"); break;
        case '>': r += QStringLiteral("&gt;"); break;
        case '"': r += QStringLiteral("&quot;"); break;
        case '\'': r += QStringLiteral("&#39;"); break;
        default: r += c;
        }
    }
    return r;
}

// Gives back the message and leaves queueing to EnviarEmailCompra. All data about the sale comes
// from one result, whose voucher columns repeat on every row while trip, passenger and seat change
// with the reservation.
TEmailCompra MontarEmailCompra(SqlConnection& Conexao, int Alp_Id, const QString& EmailCliente)
{
    using namespace emailCompra;
    TParametro& parametro = GetParametro();
    TEmailCompra email;
    email.Remetente = parametro.AsString(QStringLiteral("EmailRemetenteTelevenda")).trimmed();
    // These three are escaped because they stand in the title and in the quoted src and alt
    // attributes, where a quotation mark would end the attribute early. The sender above goes to
    // its own column of EnviarEmail, outside the HTML, and is only trimmed.
    const QString nome = EscaparHtml(parametro.AsString(QStringLiteral("EmpresaNomeEmail")).trimmed());
    const QString slogan = EscaparHtml(parametro.AsString(QStringLiteral("EmpresaSloganEmail")).trimmed());
    const QString logo = EscaparHtml(parametro.AsString(QStringLiteral("EmpresaLogoEmail")).trimmed());
    email.Destinatario = EmailCliente.trimmed().toLower();
    email.TipoMensagem = QStringLiteral("html");

    // One value serves both places where the statement names :ALP_Id, the latest receipt and the
    // sale itself. Lines and reservations are outer joins, so a sale without lines still gives one
    // row; the destination agency and the client are inner joins, so lacking either gives none.
    const auto q = KyOpenQuery(Conexao, SConsulta, {{"ALP_Id", Alp_Id}});
    if (q->IsEmpty())
        RaiseErrorFmt(SSemDados, {Alp_Id});
    QString pagina = SPagina;
    pagina = TDM::SubstituiCampo(pagina, QStringLiteral("Empresa_Nome"), nome);
    pagina = TDM::SubstituiCampo(pagina, QStringLiteral("Empresa_Slogan"), slogan);
    pagina = TDM::SubstituiCampo(pagina, QStringLiteral("Empresa_Logo"), logo);

    q->First();
    // Every column the data block names, from the first row, escaped; the receipt in its own form.
    QString dados = SEstruturaDados;
    // Walks the columns instead of the tags, so a new column can be shown in the data block by
    // writing its alias there as a tag. Escaped values hold no opening angle bracket, so a name or
    // phone number cannot bring in a tag that a later replacement would fill.
    for (int i = 0; i < q->FieldCount(); ++i) {
        const Field& f = q->FieldAt(i);
        dados = TDM::SubstituiCampo(dados, f.FieldName(), EscaparHtml(f.DisplayText()));
    }
    pagina = TDM::SubstituiCampo(pagina, QStringLiteral("HTML_Televenda_EstruturaDados"), dados);
    // The statement picks the receipt in this order: that of the newest AlpRecebimento row, that
    // of the newest AlpAcertoTEF link, then the second copy reached through PlanoAcerto. When the
    // newest AlpRecebimento row has a null receipt, older rows of that table are not tried; the
    // choice moves on to the next source.
    pagina = TDM::SubstituiCampo(pagina, QStringLiteral("Comprovante_TEF"), comprovante(q->FieldByName("Comprovante")));
    // Read here because the loop below moves the result past its last row.
    email.Assunto = SAssunto + q->FieldByName("VOUCHER_Numero").AsString();

    QString itens;
    for (; !q->Eof(); q->Next()) {
        // Null when the line has no reservation, as the date and time come from MVDQA50 through an
        // outer join. It is tested before formatting so that such a ticket shows the open text
        // instead of a date.
        const Field& viagem = q->FieldByName("ViagemDataHora");
        QString item = SItem;
        item = TDM::SubstituiCampo(item, QStringLiteral("AgenciaOrigem_Nome"), texto(*q, "AgenciaOrigem_NomeUF"));
        item = TDM::SubstituiCampo(item, QStringLiteral("AgenciaDestino_Nome"), texto(*q, "AgenciaDestino_NomeUF"));
        item = TDM::SubstituiCampo(
            item, QStringLiteral("Viagem_DataHora"),
            viagem.IsNull() ? SEmAberto : FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), viagem.AsDateTime()));
        item = TDM::SubstituiCampo(item, QStringLiteral("Passageiro_Nome"), texto(*q, "NomePassageiro"));
        item = TDM::SubstituiCampo(item, QStringLiteral("Poltrona"), texto(*q, "NumeroPoltrona"));
        // The query adds fare, insurance, boarding tax and add-ons, takes off the discounts and
        // multiplies by the quantity, a missing part counting as 0: 50 + 2 + 3 + 5 - 10 gives 50,
        // and for a quantity of 2 the value is 100.
        item = TDM::SubstituiCampo(item, QStringLiteral("Valor"),
                                   FormatCurr(QStringLiteral("#,##0.00"), q->FieldByName("Valor").AsCurrency()));
        itens += item;
    }
    // A sale without lines still puts one row in the table, with trip, passenger and seat shown as
    // open.
    email.Mensagem = TDM::SubstituiCampo(pagina, QStringLiteral("SHTML_TelevendaEstruturaItens"), itens);
    return email;
}

int EnviarEmailCompra(SqlConnection& Conexao, int Alp_Id, const QString& EmailCliente)
{
    // Tested before the sale is read, so a text of blanks also ends here with 0, even for a sale
    // that would otherwise raise.
    if (EmailCliente.trimmed().isEmpty())
        return 0;
    const TEmailCompra email = MontarEmailCompra(Conexao, Alp_Id, EmailCliente);
    // The page goes in as a bound value, so the quotes in its markup do not touch the statement.
    KyExecSQL(Conexao, QStringLiteral(R"(
        INSERT INTO EnviarEmail (Remetente, Destinatario, Assunto, TipoMensagem, Mensagem)
        VALUES (:Remetente, :Destinatario, :Assunto, :TipoMensagem, :Mensagem))"),
              {{"Remetente", email.Remetente},
               {"Destinatario", email.Destinatario},
               {"Assunto", email.Assunto},
               {"TipoMensagem", email.TipoMensagem},
               {"Mensagem", email.Mensagem, ftMemo}});
    // Has to follow the insert directly on the same connection, since another insert there would
    // change the id it reports.
    return int(Conexao.LastInsertId());
}
