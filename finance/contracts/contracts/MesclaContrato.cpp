/*
 * Reads a contract's values and fills a template's merge fields with them. LerValoresContrato()
 * first finds out whether the contract is a courtesy, then runs one wide query whose column
 * aliases are merge field names, then has TextoLista() build each list with its own query.
 * MesclarModelo() needs no database: it puts columns and lists in one hash and walks the template
 * once. Escaping happens in two places, in the list builders for lists and in MesclarModelo() for
 * columns, so that no text is escaped twice.
 */
#include "MesclaContrato.h"

#include "Contratos.h"
#include "Formats.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "TextoRtf.h"

#include <QHash>

namespace {

// Each alias is the key under which the merge finds the value, so renaming one detaches it from
// the templates. The address tests in WHERE undo the effect of the LEFT JOINs on both addresses: a
// contract whose company or client has no 'Residencial' address yields no row at all. With several
// such addresses, ORDER BY and LIMIT 1 take the one with the lowest Id on each side. Dates and
// most amounts are already formatted by the server.
const QString SValorQuery = QStringLiteral(R"(SELECT
  Contrato.Id AS `id`,
  Contrato.Numero AS `1.1.Numero_Contrato`,
  DATE_FORMAT(Contrato.Emissao, '%d/%m/%Y') AS `1.13.Data_Emissao`,
  PessoaEmpresa.Codigo AS `1.2.1.Codigo`,
  Empresa.Nome AS `1.2.2.Nome`,
  Empresa.NomeUsual AS `1.2.3.Nome_Usual`,
  Empresa.Telefone1 AS `1.2.4.Telefone1`,
  Empresa.Telefone2 AS `1.2.5.Telefone2`,
  Empresa.Telefone3 AS `1.2.6.Telefone3`,
  Empresa.Email AS `1.2.7.Email`,
  EmpresaEndereco.Tipo AS `1.2.8.1.Tipo`,
  EmpresaEndereco.Logradouro AS `1.2.8.2.Logradouro`,
  EmpresaEndereco.Numero AS `1.2.8.3.Numero`,
  EmpresaEndereco.Bairro AS `1.2.8.4.Bairro`,
  EmpresaEndereco.Complemento AS `1.2.8.5.Complemento`,
  EmpresaEndereco.CEP AS `1.2.8.6.Cep`,
  EmpresaLocalidade.Nome AS `1.2.8.7.Cidade`,
  EmpresaUF.Sigla AS `1.2.8.8.UF`,
  EmpresaJuridica.CNPJ AS `1.2.11.CNPJ`,
  EmpresaJuridica.InscricaoEstadual AS `1.2.12.Inscricao_Estadual`,
  EmpresaJuridica.Jucer AS `1.2.13.Jucer`,
  EmpresaRamo.Descricao AS `1.2.14.Ramo_Atividade`,
  EmpresaJuridica.TipoPessoa AS `1.2.15.Tipo_Empresa`,
  UPPER(Cliente.Nome) AS `1.3.2.Nome`,
  UPPER(Cliente.NomeUsual) AS `1.3.3.Nome_Usual`,
  Cliente.Telefone1 AS `1.3.4.Telefone1`,
  Cliente.Telefone2 AS `1.3.5.Telefone2`,
  Cliente.Telefone3 AS `1.3.6.Telefone3`,
  Cliente.Email AS `1.3.7.Email`,
  Cliente.Tipo AS `1.3.8.TipoPessoa`,
  ClienteEndereco.Tipo AS `1.3.8.1.Tipo`,
  ClienteEndereco.Logradouro AS `1.3.8.2.Logradouro`,
  ClienteEndereco.Numero AS `1.3.8.3.Numero`,
  ClienteEndereco.Bairro AS `1.3.8.4.Bairro`,
  ClienteEndereco.Complemento AS `1.3.8.5.Complemento`,
  ClienteEndereco.CEP AS `1.3.8.6.Cep`,
  ClienteLocalidade.Nome AS `1.3.8.7.Cidade`,
  ClienteUF.Sigla AS `1.3.8.8.UF`,
  ClienteFisica.EstadoCivil AS `1.3.11.1.Estado_Civil`,
  Profissao.Nome AS `1.3.11.2.Profissao`,
  ClienteFisica.Tratamento AS `1.3.11.3.Tratamento`,
  DATE_FORMAT(ClienteFisica.DataNascimento, '%d/%m/%Y') AS `1.3.11.4.Nascimento`,
  ClienteFisica.RG AS `1.3.11.5.RG`,
  DATE_FORMAT(ClienteFisica.EmissaoRG, '%d/%m/%Y') AS `1.3.11.6.Emissao`,
  ClienteFisica.CPF AS `1.3.11.7.CPF`,
  ClienteFisica.LocalTrabalho AS `1.3.11.8.Local_Trabalho`,
  ClienteFisica.Sexo AS `1.3.11.9.Sexo`,
  ClienteFisica.CarteiraTrabalho AS `1.3.11.10.Carteira_Trabalho`,
  ClienteFisica.Serie AS `1.3.11.11.Serie`,
  ClienteFisica.TituloEleitoral AS `1.3.11.12.Titulo_Eleitoral`,
  ClienteFisica.Zona AS `1.3.11.13.Zona`,
  ClienteFisica.Secao AS `1.3.11.14.Sessao`,
  ClienteFisica.NomePai AS `1.3.11.15.Nome_Pai`,
  ClienteFisica.NomeMae AS `1.3.11.16.Nome_Mae`,
  ClienteJuridica.CNPJ AS `1.3.12.1.CNPJ`,
  ClienteJuridica.InscricaoEstadual AS `1.3.12.2.Inscricao_Estadual`,
  ClienteJuridica.Jucer AS `1.3.12.3.Jucer`,
  ClienteRamo.Descricao AS `1.3.12.4.Ramo_Atividade`,
  ClienteJuridica.TipoPessoa AS `1.3.12.5.Tipo_Empresa`,
  Seccionamento.Codigo AS `1.4.1.Codigo`,
  Seccionamento.Nome AS `1.4.2.Nome`,
  SeccionamentoLocalidade.Nome AS `1.4.3.2.Nome`,
  SeccionamentoUF.Sigla AS `1.4.3.3.Sigla`,
  Seccionamento.Tipo AS `1.4.4.Tipo_Agencia`,
  Contrato.Desconto AS `1.5.Desconto`,
  Contrato.Acrescimo AS `1.6.Acrescimo`,
  DATE_FORMAT(Contrato.ValidoAte, '%d/%m/%Y') AS `1.7.Validade`,
  FORMAT(Contrato.TotalContrato, 2) AS `1.8.Valor`,
  PlanoPagto.Descricao AS `1.9.1.Descricao`,
  Contrato.Obs AS `1.10.Observacao`,
  TipoDocumento.Descricao AS `1.12.Documento_A_Emitir`,
  ViagemEspecial.Tipo AS `3.1.Tipo_Contrato`,
  Contrato.Numero AS `3.2.Numero`,
  FORMAT(ViagemEspecial.ValorKm, 2) AS `3.3.Valor_Km`,
  FORMAT(ViagemEspecial.ValorKmExcedente, 2) AS `3.4.Valor_Km_Excedente`,
  FORMAT(ViagemEspecial.ValorDiaExcedente, 2) AS `3.5.Valor_Dia_Excedente`,
  UPPER(Autorizou.Nome) AS `3.7.Autorizou_Cortesia`
FROM Contrato
LEFT JOIN PlanoPagto ON PlanoPagto.Id = Contrato.PlanoPagto_Id
LEFT JOIN TipoDocumento ON TipoDocumento.Id = Contrato.TipoDocumento_Id
LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa
LEFT JOIN PessoaJuridica AS EmpresaJuridica ON EmpresaJuridica.Pessoa_Id = Empresa.Id
LEFT JOIN PessoaEndereco AS EmpresaEndereco ON EmpresaEndereco.Pessoa_Id = Empresa.Id
LEFT JOIN Localidade AS EmpresaLocalidade ON EmpresaLocalidade.Id = EmpresaEndereco.Localidade_Id
LEFT JOIN UF AS EmpresaUF ON EmpresaUF.Id = EmpresaLocalidade.UF_Id
LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Empresa.Id
LEFT JOIN RamoAtividade AS EmpresaRamo ON EmpresaRamo.Id = EmpresaJuridica.RamoAtividade_Id
LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
LEFT JOIN PessoaJuridica AS ClienteJuridica ON ClienteJuridica.Pessoa_Id = Cliente.Id
LEFT JOIN RamoAtividade AS ClienteRamo ON ClienteRamo.Id = ClienteJuridica.RamoAtividade_Id
LEFT JOIN PessoaFisica AS ClienteFisica ON ClienteFisica.Pessoa_Id = Cliente.Id
LEFT JOIN Profissao ON Profissao.Id = ClienteFisica.Profissao_Id
LEFT JOIN PessoaEndereco AS ClienteEndereco ON ClienteEndereco.Pessoa_Id = Cliente.Id
LEFT JOIN Localidade AS ClienteLocalidade ON ClienteLocalidade.Id = ClienteEndereco.Localidade_Id
LEFT JOIN UF AS ClienteUF ON ClienteUF.Id = ClienteLocalidade.UF_Id
LEFT JOIN ViagemEspecial ON ViagemEspecial.Contrato_Id = Contrato.Id
LEFT JOIN Pessoa AS Autorizou ON Autorizou.Id = ViagemEspecial.Pessoa_Id_AutorizouCortesia
LEFT JOIN Seccionamento ON Seccionamento.Id = Contrato.Seccionamento_Id_Responsavel
LEFT JOIN Localidade AS SeccionamentoLocalidade ON SeccionamentoLocalidade.Id = Seccionamento.Localidade_Id
LEFT JOIN UF AS SeccionamentoUF ON SeccionamentoUF.Id = SeccionamentoLocalidade.UF_Id
WHERE EmpresaEndereco.Tipo = 'Residencial'
  AND ClienteEndereco.Tipo = 'Residencial'
  AND Contrato.Id = :Contrato
ORDER BY EmpresaEndereco.Id, ClienteEndereco.Id
LIMIT 1)");

const QString SFormatoMoeda = QStringLiteral("#,##0.00");
// Shows at least two decimals and up to four when the amount has them; the vehicle and receivable
// lists use it.
const QString SFormatoMoedaLongo = QStringLiteral("#,##0.00##");

// A list's RTF source: texts escaped, the paragraph mark "\Par" and the tabs as the list writes them.
class TLista {
public:
    // Everything that comes from the database or is fixed wording goes through here, so braces,
    // backslashes and accents can't upset the RTF. The reference returned by each method allows
    // the chained calls below.
    TLista& t(const QString& s)
    {
        m_r += EscaparRtf(s);
        return *this;
    }
    // Appended without EscaparRtf(), because escaping the backslash would turn the mark into
    // visible text.
    TLista& par()
    {
        m_r += QLatin1String("\\Par\r\n");
        return *this;
    }
    TLista& tab()
    {
        m_r += QLatin1Char('\t');
        return *this;
    }
    // Refers to the object's own text. The builders return it as a QString by value, so the copy
    // is made before their local TLista is gone.
    const QString& texto() const { return m_r; }

private:
    QString m_r;
};

// A null date gives an empty text, so the line that uses it keeps its label with nothing after it.
// In these formats "mm" is the month and "nn" the minutes.
QString data(const Field& f, const char* formato)
{
    return f.IsNull() ? QString() : FormatDateTime(QLatin1String(formato), f.AsDateTime());
}

// The value rounded to a whole number with halves to the even one.
std::int64_t inteiroPar(Currency v)
{
    // Division truncates toward zero and the remainder takes the sign of the value, hence one
    // branch for each sign. 0.50 leaves 0 with exactly half over, and 0 is even, so it stays 0;
    // 1.50 becomes 2, 2.50 stays 2 and -1.50 becomes -2.
    std::int64_t inteiro = v.raw() / Currency::Scale;
    const std::int64_t resto = v.raw() % Currency::Scale;
    if (resto > Currency::Scale / 2 || (resto == Currency::Scale / 2 && inteiro % 2 != 0))
        ++inteiro;
    else if (resto < -Currency::Scale / 2 || (resto == -Currency::Scale / 2 && inteiro % 2 != 0))
        --inteiro;
    return inteiro;
}

// One paragraph for each state, such as "Bahia-BA", in the order of the rows' Ids. Unlike the
// other row lists it has no leading paragraph mark, so it needs no test for an empty result:
// without rows the loop adds nothing.
QString listaUF(SqlConnection& c, int id)
{
    TLista l;
    const auto q = KyOpenQuery(c, QStringLiteral(R"(
        SELECT UF.Nome, UF.Sigla
          FROM PassagemRequisitadaUF
          JOIN UF ON UF.Id = PassagemRequisitadaUF.UF_Id
         WHERE PassagemRequisitadaUF.Contrato_Id = :Id
         ORDER BY PassagemRequisitadaUF.Id)"),
                               {{"Id", id}});
    for (q->First(); !q->Eof(); q->Next())
        l.t(q->FieldAt(0).AsString() + QLatin1Char('-') + q->FieldAt(1).AsString()).par();
    return l.texto();
}

QString listaItinerarios(SqlConnection& c, int id)
{
    // IFNULL turns a missing quantity or value into 0, which the tests in the loop then leave out
    // of the text. The LEFT JOINs keep an itinerary in the list even when one of its sections is
    // not found.
    const auto q = KyOpenQuery(c, QStringLiteral(R"(
        SELECT IFNULL(Itinerario.Quantidade, 0) AS Quantidade, IFNULL(Itinerario.Valor, 0) AS Valor,
               Origem.Codigo AS Origem_Codigo, Origem.Nome AS Origem_Nome,
               Destino.Codigo AS Destino_Codigo, Destino.Nome AS Destino_Nome
          FROM PassagemRequisitadaItinerario AS Itinerario
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = Itinerario.Seccionamento_Id_Origem
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = Itinerario.Seccionamento_Id_Destino
         WHERE Itinerario.Contrato_Id = :Id
         ORDER BY Itinerario.Id)"),
                               {{"Id", id}});
    // Tested before the leading paragraph mark is written; otherwise a contract without
    // itineraries would put an empty paragraph in place of the field.
    if (q->IsEmpty())
        return QString();
    TLista l;
    l.par();
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const int quantidade = q->FieldByName(QStringLiteral("Quantidade")).AsInteger();
        const Currency valor = q->FieldByName(QStringLiteral("Valor")).AsCurrency();
        l.t(QString::number(++n) + QStringLiteral(" - "));
        // A quantity below 1 is not printed, so the first line of such an itinerary is just its
        // number, for example "2 - ".
        if (quantidade >= 1)
            l.t(QString::number(quantidade) + QStringLiteral(" passagem(s), "));
        l.par().tab().t(q->FieldByName(QStringLiteral("Origem_Codigo")).AsString() + QLatin1Char(' ')
                        + q->FieldByName(QStringLiteral("Origem_Nome")).AsString() + QStringLiteral(" X ")
                        + q->FieldByName(QStringLiteral("Destino_Codigo")).AsString() + QLatin1Char(' ')
                        + q->FieldByName(QStringLiteral("Destino_Nome")).AsString());
        // The test is on the rounded value, not on the value itself: 0.50 rounds to 0 and is left
        // out, while 0.51 rounds to 1 and is printed as 0.51 with its two decimals.
        if (inteiroPar(valor) >= 1)
            l.t(QStringLiteral(" - R$: ") + FormatCurr(SFormatoMoeda, valor) + QLatin1Char(';'));
        l.par();
    }
    return l.texto();
}

QString listaViagensEspeciais(SqlConnection& c, int id, bool cortesia)
{
    // Km is doubled here for a round trip, so a KmTotal of 350 is printed as 700 when IdaVolta is
    // 1 and as 350 otherwise. Trips hang on ViagemEspecial, not on the contract itself, which is
    // why that join is an inner one.
    const auto q = KyOpenQuery(c, QStringLiteral(R"(
        SELECT UPPER(Origem.Nome) AS Origem, UPPER(Viagem.DescricaoOrigem) AS OrigemDescricao,
               Viagem.DataViagem, Viagem.HoraSaida,
               UPPER(Destino.Nome) AS Destino, UPPER(Viagem.DescricaoDestino) AS DestinoDescricao,
               Viagem.IdaVolta, Viagem.DataRetorno, Viagem.HoraRetorno,
               IF(Viagem.IdaVolta = 1, Viagem.KmTotal * 2, Viagem.KmTotal) AS Km,
               UPPER(Intermediaria.Nome) AS Intermediaria, UPPER(Viagem.ViaIda) AS ViaIda,
               UPPER(Viagem.ViaVolta) AS ViaVolta, Viagem.Valor, TipoVeiculo.Descricao_Empresa AS Veiculo,
               Viagem.AnoFabricacao, Viagem.Lotacao, Viagem.ADisposicao
          FROM ViagemEspecialViagens AS Viagem
          JOIN ViagemEspecial ON ViagemEspecial.Id = Viagem.ViagemEspecial_Id
          LEFT JOIN Localidade AS Origem ON Origem.Id = Viagem.Localidade_Id_Origem
          LEFT JOIN Localidade AS Destino ON Destino.Id = Viagem.Localidade_Id_Destino
          LEFT JOIN Localidade AS Intermediaria ON Intermediaria.Id = Viagem.Localidade_Id_Intermediaria
          LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id
         WHERE ViagemEspecial.Contrato_Id = :Id
         ORDER BY Viagem.Id)"),
                               {{"Id", id}});
    if (q->IsEmpty())
        return QString();
    // Reads from the row q stands on at the moment of the call, so the same lambda serves each
    // turn of the loop.
    const auto s = [&](const char* campo) { return q->FieldByName(QLatin1String(campo)).AsString(); };
    TLista l;
    l.par();
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // Only the first line of a trip carries the number; the following lines start with a tab
        // to stand under it.
        l.t(QString::number(++n) + QStringLiteral(" - ")).tab();
        l.t(QStringLiteral("Origem: ") + s("Origem") + QStringLiteral(" (") + s("OrigemDescricao")
            + QStringLiteral(") "))
            .par();
        l.tab()
            .t(QStringLiteral("Com saída no dia: ") + data(q->FieldByName(QStringLiteral("DataViagem")), "dd/mm/yyyy")
               + QStringLiteral(" às ") + data(q->FieldByName(QStringLiteral("HoraSaida")), "hh:nn")
               + QStringLiteral(" horas."))
            .par();
        l.tab()
            .t(QStringLiteral("Destino: ") + s("Destino") + QStringLiteral(" (") + s("DestinoDescricao")
               + QLatin1Char(')'))
            .par();
        // A one-way trip has no return line, so the number of lines differs from trip to trip.
        if (q->FieldByName(QStringLiteral("IdaVolta")).AsInteger() == 1)
            l.tab()
                .t(QStringLiteral("Com retorno no dia: ")
                   + data(q->FieldByName(QStringLiteral("DataRetorno")), "dd/mm/yyyy") + QStringLiteral(" às ")
                   + data(q->FieldByName(QStringLiteral("HoraRetorno")), "hh:nn") + QStringLiteral(" horas."))
                .par();
        l.tab()
            .t(QStringLiteral("Km total: ")
               + FormatCurr(QStringLiteral("#,##0.0"), q->FieldByName(QStringLiteral("Km")).AsCurrency())
               + QStringLiteral(" Km"))
            .par();
        l.tab()
            .t(QStringLiteral("Passando por: ") + s("Intermediaria") + QStringLiteral(", com via na ida: ")
               + s("ViaIda") + QStringLiteral(" e na volta: ") + s("ViaVolta") + QLatin1Char(' '))
            .par();
        // The courtesy flag belongs to the whole contract, so it replaces the amount of each trip
        // in the list. The other lines are the same with or without it.
        l.tab()
            .t(QStringLiteral("Valor da viagem: R$ ")
               + (cortesia ? QStringLiteral("Cortesia")
                           : FormatCurr(SFormatoMoeda, q->FieldByName(QStringLiteral("Valor")).AsCurrency())))
            .par();
        l.tab().t(QStringLiteral("Veículo: ") + s("Veiculo"));
        // The year and the seats are optional, but the paragraph marks and tabs around them are
        // written in any case. A vehicle without seats recorded therefore leaves a line holding
        // just a tab, and the remark still begins on a line of its own.
        if (!q->FieldByName(QStringLiteral("AnoFabricacao")).IsNull())
            l.t(QStringLiteral(", fabricado em ") + s("AnoFabricacao") + QLatin1Char(','));
        l.t(QStringLiteral(" ")).par().tab();
        if (!q->FieldByName(QStringLiteral("Lotacao")).IsNull())
            l.t(QStringLiteral("com lotação de ") + s("Lotacao") + QStringLiteral(" passageiros sentados."));
        l.par().tab();
        l.t(q->FieldByName(QStringLiteral("ADisposicao")).AsInteger() == 1
                ? QStringLiteral("Obs.: O veículo ficará á Disposição.")
                : QStringLiteral("Obs.: O veículo NÃO ficará à disposição."));
        // The second mark leaves a blank line between one trip and the next.
        l.t(QStringLiteral(" ")).par().par();
    }
    return l.texto();
}

QString valorExtenso(SqlConnection& c, int id, bool cortesia)
{
    // This text reaches those who call TextoLista() or read Listas directly. In a merge of a
    // courtesy contract MesclarModelo() replaces it with an empty text, as the value field already
    // says so.
    if (cortesia)
        return EscaparRtf(QStringLiteral("( Cortesia )"));
    // The fields are read by position below, so the order of the columns matters: total,
    // surcharge, discount, as CalcularTotalContrato() is given them.
    const auto q = KyOpenQuery(
        c, QStringLiteral("SELECT TotalContrato, Acrescimo, Desconto FROM Contrato WHERE Id = :Id"), {{"Id", id}});
    if (q->IsEmpty())
        return QString();
    // Escaped by hand because no TLista is used here; MesclarModelo() inserts lists as they are
    // and would not do it later.
    return EscaparRtf(Extenso(
        CalcularTotalContrato(q->FieldAt(0).AsCurrency(), q->FieldAt(1).AsCurrency(), q->FieldAt(2).AsCurrency()),
        QStringLiteral("Real"), QStringLiteral("Reais")));
}

QString listaVeiculos(SqlConnection& c, int id)
{
    const auto q = KyOpenQuery(c, QStringLiteral(R"(
        SELECT Marca, Especie, AnoFabricacao, AnoModelo, Placa, Chassi, Prefixo, Valor
          FROM ContratoVendaVeiculo
         WHERE Contrato_Id = :Id
         ORDER BY Id)"),
                               {{"Id", id}});
    // As in the other lists that open with a paragraph mark, no rows must mean a wholly empty
    // text, so the return comes first.
    if (q->IsEmpty())
        return QString();
    const auto s = [&](const char* campo) { return q->FieldByName(QLatin1String(campo)).AsString(); };
    TLista l;
    l.par();
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // Each vehicle takes eight lines, numbered on the first. A field without content still
        // prints its label, so the block has the same shape for each vehicle.
        l.t(QString::number(++n) + QStringLiteral(" - ")).tab().t(QStringLiteral("Marca: ") + s("Marca")).par();
        l.tab().t(QStringLiteral("Espécie / Tipo: ") + s("Especie")).par();
        l.tab().t(QStringLiteral("Ano de Fabricação: ") + s("AnoFabricacao")).par();
        l.tab().t(QStringLiteral("Modelo: ") + s("AnoModelo") + QLatin1Char(' ')).par();
        l.tab().t(QStringLiteral("Placa: ") + s("Placa") + QLatin1Char(' ')).par();
        l.tab().t(QStringLiteral("Chassi: ") + s("Chassi") + QLatin1Char(' ')).par();
        l.tab().t(QStringLiteral("Prefixo: ") + s("Prefixo") + QLatin1Char(' ')).par();
        l.tab()
            .t(QStringLiteral("Valor: ")
               + FormatCurr(SFormatoMoedaLongo, q->FieldByName(QStringLiteral("Valor")).AsCurrency())
               + QLatin1Char(' '))
            .par()
            .par();
    }
    return l.texto();
}

QString listaContasReceber(SqlConnection& c, int id)
{
    // Ordered by due date, with the Id settling equal dates so that the numbering is the same at
    // each merge. The LEFT JOIN keeps a receivable that has no document type. The loop reads by
    // position: 0 type, 1 due date, 2 number, 3 value.
    const auto q = KyOpenQuery(c, QStringLiteral(R"(
        SELECT TipoDocumento.Descricao, ContaReceber.DataVencimento, ContaReceber.Numero, ContaReceber.Valor
          FROM ContaReceber
          LEFT JOIN TipoDocumento ON TipoDocumento.Id = ContaReceber.TipoDocumento_Id
         WHERE ContaReceber.Contrato_Id = :Id
         ORDER BY ContaReceber.DataVencimento, ContaReceber.Id)"),
                               {{"Id", id}});
    if (q->IsEmpty())
        return QString();
    TLista l;
    l.par();
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        l.t(QString::number(++n) + QStringLiteral(" - "))
            .tab()
            .t(QStringLiteral("Tipo de documento: ") + q->FieldAt(0).AsString())
            .par();
        l.tab().t(QStringLiteral("Vencimento: ") + data(q->FieldAt(1), "dd/mm/yyyy")).par();
        l.tab().t(QStringLiteral("Número: ") + q->FieldAt(2).AsString()).par();
        l.tab()
            .t(QStringLiteral("Valor: R$ ") + FormatCurr(SFormatoMoedaLongo, q->FieldAt(3).AsCurrency())
               + QLatin1Char(' '))
            .par()
            .par();
    }
    return l.texto();
}

QString autorizacaoCortesia(SqlConnection& c, bool cortesia, const QString& autorizou)
{
    // For a contract that is no courtesy the field is replaced by nothing, so a template can hold
    // it in both cases.
    if (!cortesia)
        return QString();
    // The date comes from the database server, so the clock of the user's machine has no influence
    // on the authorisation.
    const QString hoje = KyScalar(c, QStringLiteral("SELECT DATE_FORMAT(CURRENT_DATE, '%d/%m/%Y')")).toString();
    TLista l;
    l.t(QStringLiteral("********** ")).par().par();
    l.t(QStringLiteral("AUTORIZAÇÃO PARA CORTESIA EM VIAGENS ESPECIAIS ")).par().par();
    l.t(QStringLiteral("      O presente \"Contrato de viagem especial\" caracterizado como CORTESIA foi devidamente "
                       "autorizado pelo(a),  Sr(a): ")
        + autorizou + QStringLiteral(", no dia: ") + hoje + QLatin1Char(' '))
        .par()
        .par();
    // The line for the signature, with the name of the authorising person below it. The name is
    // the one LerValoresContrato() took from the value query and is empty if none was found.
    l.t(QString(49, QLatin1Char('_'))).par();
    l.t(autorizou + QStringLiteral(", ")).par().par().par();
    l.t(QStringLiteral("********** ")).par().par();
    return l.texto();
}

} // namespace

// The single place that ties a list kind to its field name; the spelling must match the tree in
// MarcadoresContrato.cpp. The switch has no default, so a compiler that warns about unhandled
// enumerators will point here when a kind is added. The return after it serves values outside the
// enum.
QString NomeListaContrato(TListaContrato Lista)
{
    switch (Lista) {
    case lcUF: return QStringLiteral("2.1.Lista_UF_Contrato");
    case lcItinerarios: return QStringLiteral("2.2.Lista_Itinerarios");
    case lcViagensEspeciais: return QStringLiteral("3.6.Lista_Viagens_Especiais");
    case lcValorExtenso: return QStringLiteral("1.8.1.Valor_Extenso");
    case lcVeiculosVendidos: return QStringLiteral("4.1.Lista_Veiculos_Vendidos");
    case lcContasReceber: return QStringLiteral("4.2.Lista_Contas_Receber");
    case lcAutorizacaoCortesia: return QStringLiteral("3.7.Autorizacao_Cortesia");
    }
    return QString();
}

// Picks the builder for one kind, each of which runs its own query when it needs one. Cortesia
// changes only the charter trips, the amount in words and the authorisation; Autorizou matters
// only for the last of these. A caller that leaves it out gets an authorisation without a name.
QString TextoLista(SqlConnection& Conexao, int Contrato_Id, TListaContrato Lista, bool Cortesia,
                   const QString& Autorizou)
{
    switch (Lista) {
    case lcUF: return listaUF(Conexao, Contrato_Id);
    case lcItinerarios: return listaItinerarios(Conexao, Contrato_Id);
    case lcViagensEspeciais: return listaViagensEspeciais(Conexao, Contrato_Id, Cortesia);
    case lcValorExtenso: return valorExtenso(Conexao, Contrato_Id, Cortesia);
    case lcVeiculosVendidos: return listaVeiculos(Conexao, Contrato_Id);
    case lcContasReceber: return listaContasReceber(Conexao, Contrato_Id);
    case lcAutorizacaoCortesia: return autorizacaoCortesia(Conexao, Cortesia, Autorizou);
    }
    return QString();
}

TValoresContrato LerValoresContrato(SqlConnection& Conexao, int Contrato_Id)
{
    TValoresContrato v;
    // Read first, because three of the lists depend on it, and with a query of its own, so the
    // flag is known even when SValorQuery returns no row. Only the value 1 counts as a courtesy.
    v.Cortesia =
        KyScalar(Conexao, QStringLiteral("SELECT eCortesia FROM ViagemEspecial WHERE Contrato_Id = :Id LIMIT 1"),
                 {{"Id", Contrato_Id}})
            .toInt()
        == 1;
    const auto q = KyOpenQuery(Conexao, SValorQuery, {{"Contrato", Contrato_Id}});
    QString autorizou;
    // The loop goes over the columns, not over rows, so the names are stored even when there is no
    // row. The merge then finds them with an empty text and clears those fields instead of leaving
    // the marks in the contract.
    for (int i = 0; i < q->FieldCount(); ++i) {
        const Field& f = q->FieldAt(i);
        v.Colunas.emplace_back(f.FieldName(), q->IsEmpty() ? QString() : f.AsString());
        // The authoriser's name is picked up in passing for the authorisation list, so this loop
        // must run before the lists are built. This column and the list 3.7.Autorizacao_Cortesia
        // have different names and don't replace each other in the hash.
        if (f.FieldName() == QLatin1String("3.7.Autorizou_Cortesia") && !q->IsEmpty())
            autorizou = f.AsString();
    }
    // Relies on the kinds running from 1 to 7 without gaps. A new kind at the end needs this
    // bound, the one in MesclarModelo() and the size of Listas changed together.
    for (int l = lcUF; l <= lcAutorizacaoCortesia; ++l)
        v.Listas[l] = TextoLista(Conexao, Contrato_Id, TListaContrato(l), v.Cortesia, autorizou);
    return v;
}

QString MesclarModelo(const QString& Modelo, const TValoresContrato& Valores)
{
    QHash<QString, QString> valores;
    // The extra 8 leaves room for the seven lists, so the hash need not grow while it is filled.
    valores.reserve(qsizetype(Valores.Colunas.size()) + 8);
    // Keys are in lower case here and the name is lowered again at the lookup, which is how case
    // is ignored. Columns hold plain text, so this is where they are escaped.
    for (const auto& [nome, valor] : Valores.Colunas)
        valores.insert(nome.toLower(), EscaparRtf(valor));
    // Inserted as they are, since the builders have escaped them already; a second pass would
    // spoil their paragraph marks.
    for (int l = lcUF; l <= lcAutorizacaoCortesia; ++l)
        valores.insert(NomeListaContrato(TListaContrato(l)).toLower(), Valores.Listas[l]);
    // Must come after both loops, because insert() replaces the value of an existing key. The
    // amount then reads "(Cortesia)" and the amount in words disappears. The keys are written in
    // lower case to match those above.
    if (Valores.Cortesia) {
        valores.insert(QStringLiteral("1.8.valor"), QStringLiteral("(Cortesia)"));
        valores.insert(QStringLiteral("1.8.1.valor_extenso"), QString());
    }
    const QLatin1StringView abre("<<<"), fecha(">>>");
    QString r;
    r.reserve(Modelo.size() + Modelo.size() / 4);
    // Start of the template text not yet dealt with: what lies before it is already in r, either
    // copied or replaced.
    qsizetype de = 0;
    while (true) {
        qsizetype inicio = Modelo.indexOf(abre, de);
        if (inicio < 0)
            break;
        // The search starts behind the opening mark, so fim is at least inicio + 3 and the fim - 3
        // used next can't be negative. An opening mark that is never closed ends the loop, and the
        // text from there on is copied unchanged.
        const qsizetype fim = Modelo.indexOf(fecha, inicio + 3);
        if (fim < 0)
            break;
        // "<<<<<<x>>>": the merge field is the innermost one.
        const qsizetype interno = Modelo.lastIndexOf(abre, fim - 3);
        // In that example inicio is 0 and fim is 7; searching back from 4 finds the mark at 3. The
        // field becomes "x", and the three outer characters are copied as ordinary text.
        if (interno > inicio)
            inicio = interno;
        r += QStringView(Modelo).mid(de, inicio - de);
        // The name is taken from the raw RTF source, so it must stand there unbroken: formatting
        // codes or spaces between the marks make it a different name, which is then left as
        // written.
        const auto achado =
            valores.constFind(QStringView(Modelo).mid(inicio + 3, fim - inicio - 3).toString().toLower());
        if (achado != valores.constEnd())
            r += *achado;
        else
            r += QStringView(Modelo).mid(inicio, fim + 3 - inicio);
        // Continues behind the closing mark in the template, not in the result. Each turn moves
        // forward by at least six characters, so the loop ends.
        de = fim + 3;
    }
    // Copies what follows the last field, or the whole template when it has none.
    r += QStringView(Modelo).mid(de);
    return r;
}

QString TextoModeloContrato(SqlConnection& Conexao, int ModeloContrato_Id, const QString& Tipo)
{
    // The type is part of the condition, so the id of a template made for another contract type
    // finds nothing.
    return KyScalar(Conexao, QStringLiteral("SELECT Contrato FROM ModeloContrato WHERE Id = :Id AND Tipo = :Tipo"),
                    {{"Id", ModeloContrato_Id}, {"Tipo", Tipo}})
        .toString();
}
