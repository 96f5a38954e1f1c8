// The data module's printed-form, BP-e and ticket-print services: the checks the ticket screens
// make on a pre-printed form, the BP-e checks and helpers of the contingency sale (with the
// reservation of a series and number at the operator's web service), and the chain that lays a
// ticket out on its form and prints it in text mode or queues it at the user's workstation.

#include "DataModule.h"

#include "ClienteHttps.h"
#include "DataProtection.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDownloadTS.h"
#include "KyJson.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KySysUtils.h"
#include "KyWaitDlg.h"
#include "OsPrint.h"
#include "TextPrint.h"
#include "uConfigLocal.h"
#include "uMotoresVenda.h"
#include "uMsgDadosDlg.h"
#include "uRegistros.h"
#include "DataModuleImpressoSql.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#ifndef KY_UPDATE_TEST_TRANSPORT
// A build that defines the macro itself keeps its own value. Without one it is 0, and
// BPeTransporteTestePadrao then returns false.
#define KY_UPDATE_TEST_TRANSPORT 0
#endif

namespace {

const QString SRemessaNaoEncontrada = QStringLiteral("Remessa de passagem não encontrada para o agente.");
const QString SEmpresaNaoInformada = QStringLiteral("Empresa não informada!");
const QString SSeccionamentoNaoInformado = QStringLiteral("Seccionamento não informado!");
const QString SCNPJCentralizador = QStringLiteral("CNPJ centralizador não encontrado no cadastro.");
// Ends in a blank because BPe_ConsultarSerieNumero appends the reason of the failure directly to
// it.
const QString SFalhaReservaBPe = QStringLiteral("Não foi possível consultar a série e número do BPe ");
const QString SFormularioIndisponivel = QStringLiteral("Formulário não disponivel para esse modelo e série.");
const QString SBilheteNaoEncontrado = QStringLiteral("Bilhete não encontrado.");
const QString SImpressoraNaoCadastrada = QStringLiteral("Impressora não cadastrada ou indisponível.");
const QString SEnviandoImpressora =
    QStringLiteral("Enviando dados para a impressora em %s... \rPor favor aguarde um instante!");
// The %s takes the whole offending record, so that the form field that broke the layout can be
// found from the message.
const QString SLayoutInvalido = QStringLiteral("Layout de impressão inválido: %s");
const QString SEnderecoFilaNaoPermitido = QStringLiteral("O endereço %s não está autorizado para a fila de impressão.");
const QString SContaFilaAmpla =
    QStringLiteral("A conta da fila de impressão deve ter apenas permissão de inclusão em FilaImpressao.");

// Workstation settings of the installation (section ConfigPadrao); the token and the queue's
// password are kept protected as the database passwords are. BPeReservaCertificados names a PEM
// file of the authority that issued the reservation service's certificate: for that service it is
// the one trusted (empty: the system's store).
const QString KBPeReservaEndereco = QStringLiteral("BPeReservaEndereco");
const QString KBPeReservaToken = QStringLiteral("BPeReservaToken");
const QString KBPeReservaCertificados = QStringLiteral("BPeReservaCertificados");
const QString KFilaImpressaoEnderecos = QStringLiteral("FilaImpressaoEnderecos");
const QString KFilaImpressaoPorta = QStringLiteral("FilaImpressaoPorta");
const QString KFilaImpressaoUsuario = QStringLiteral("FilaImpressaoUsuario");
const QString KFilaImpressaoSenha = QStringLiteral("FilaImpressaoSenha");
// Port used when the installation sets none under FilaImpressaoPorta.
constexpr int PortaFilaImpressao = 3307;
// The reservation service answers within this time or the reservation fails.
constexpr int TempoLimiteReservaMs = 30000;

// The product of a company, model and series (codes as stored in the registries).
const QString SProdutoImpresso = QStringLiteral(R"(
  FROM Produto)") + SProdutoImpressoJoins;

// The values of SProdutoImpressoChave, then those of the rest of the statement.
SqlBinds chaveProduto(const QString& Empresa, const QString& Modelo, const QString& Serie, const SqlBinds& demais = {})
{
    // The three key values come first and the statement's own values follow. The names must match
    // the placeholders of the assembled SQL, so a caller that adds :Numero to the text has to pass
    // it in demais as well.
    SqlBinds binds = {{"Empresa", Empresa}, {"Modelo", Modelo}, {"Serie", Serie}};
    binds.insert(binds.end(), demais.begin(), demais.end());
    return binds;
}

// Reads a yes/no column with NULL as false. ExisteImpresso relies on this: its LEFT JOINs give
// NULL for the columns of ProdutoIndividual when the number has no row there.
bool flag(const TKyZReadOnlyQuery& q, const char* nome)
{
    const Field& f = q.FieldByName(nome);
    return !f.IsNull() && f.AsInteger() != 0;
}

// The layout text separates its parts with "_" and its records with "@": a value holding them
// would shift every later part, so they print as blanks.
QString parteLayout(const QString& texto)
{
    // Blanks replace the separators one for one, so the text keeps its length and its columns on
    // the form: "A_B@C" prints as "A B C".
    QString s = texto;
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    s.replace(QLatin1Char('@'), QLatin1Char(' '));
    return s;
}

// Turns the font size registered for a form field into one of the pitches of the text printer.
// Sizes outside the four listed, 10 among them, print at the normal pitch instead of failing.
TextPitch passo(int tamanho)
{
    switch (tamanho) {
    case 5: return TextPitch::Expanded;
    case 12: return TextPitch::Cpi12;
    case 17: return TextPitch::Cpi17;
    case 20: return TextPitch::Cpi20;
    default: return TextPitch::Normal;
    }
}

// Whether the address lies in one of the networks of the list (addresses or address/prefix,
// separated by commas, semicolons or blanks).
bool enderecoPermitido(const QString& endereco, const QString& lista)
{
    // Only a literal address parses here. A host name or an empty text gives a null address and is
    // refused, so the caller has to resolve names first, as BuscarIpCliente does.
    const QHostAddress a(endereco);
    if (a.isNull())
        return false;
    static const QRegularExpression separadores(QStringLiteral("[,;\\s]+"));
    for (const QString& item : lista.split(separadores, Qt::SkipEmptyParts)) {
        const auto rede = item.contains(QLatin1Char('/'))
                              ? QHostAddress::parseSubnet(item)
                              : qMakePair(QHostAddress(item), item.contains(QLatin1Char(':')) ? 128 : 32);
        // An entry that does not parse has a null address and is passed over, so a typing error in
        // the list narrows the permission and does not widen it.
        if (!rede.first.isNull() && a.isInSubnet(rede))
            return true;
    }
    return false;
}

// Whether every grant of the current account is at most an insert into the print queue: the
// password of that account lies on every workstation.
bool somenteInclusaoFila(SqlConnection& conexao)
{
    // The server answers with one row of text for each grant. The check works by exclusion: the
    // first row that gives more than an insert into the queue decides for false, and true is
    // reached only after the last row.
    const auto q = KyOpenQuery(conexao, QStringLiteral("SHOW GRANTS FOR CURRENT_USER()"));
    static const QRegularExpression grant(QStringLiteral("^GRANT (.+?) ON (\\S+) TO "),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insercao(QStringLiteral("^INSERT( \\([^)]*\\))?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (q->First(); !q->Eof(); q->Next()) {
        const QString linha = q->FieldAt(0).AsString();
        const QRegularExpressionMatch m = grant.match(linha);
        // A line of another shape, such as the grant of a role, which has no ON part, cannot be
        // judged from its text and therefore counts as too wide.
        if (!m.hasMatch())
            return false;
        const QString privilegios = m.captured(1).trimmed();
        QString objeto = m.captured(2);
        // The server quotes names with backticks. Without them `Impressao`.`FilaImpressao` can be
        // compared with the plain name below.
        objeto.remove(QLatin1Char('`'));
        // USAGE on *.* is how the server lists an account that has no global privilege, so this
        // line grants nothing and must not fail the check.
        if (privilegios.compare(QLatin1String("USAGE"), Qt::CaseInsensitive) == 0 && objeto == QLatin1String("*.*"))
            continue;
        // A grant on the table itself or on the whole Impressao database is accepted as the place.
        // The privilege still has to be an INSERT, either plain or limited to a list of columns,
        // such as "INSERT (Layout, Impressora)".
        const bool fila = objeto.compare(QLatin1String("Impressao.FilaImpressao"), Qt::CaseInsensitive) == 0
                          || objeto.compare(QLatin1String("Impressao.*"), Qt::CaseInsensitive) == 0;
        if (!fila || !insercao.match(privilegios).hasMatch()
            || linha.contains(QLatin1String("WITH GRANT OPTION"), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

} // namespace

// Fixed when the program is compiled: no setting of the installation changes what it returns.
bool TDM::BPeTransporteTestePadrao()
{
    return KY_UPDATE_TEST_TRANSPORT != 0;
}

// ---- Printed forms

TIntervaloInteiro TDM::ImpressoIntervalo(const QString& Empresa, const QString& Modelo, const QString& Serie)
{
    // The statement is put together in a fixed order: the columns, then SProdutoImpresso with the
    // FROM and its joins, then SProdutoImpressoChave with the conditions on the key. Further joins
    // must go before the key and further conditions after it, as the other methods here do.
    const auto q = KyOpenQuery(Connection,
                               QStringLiteral(R"(
        SELECT ProdutoImpresso.NumeroInicial,
               ProdutoImpresso.NumeroFinal)")
                                   + SProdutoImpresso + SProdutoImpressoChave,
                               chaveProduto(Empresa, Modelo, Serie));
    // A product that is not registered raises no error: the caller receives the interval as
    // TIntervaloInteiro creates it.
    TIntervaloInteiro intervalo;
    if (!q->IsEmpty()) {
        intervalo.NumeroInicial = q->FieldByName("NumeroInicial").AsInteger();
        intervalo.NumeroFinal = q->FieldByName("NumeroFinal").AsInteger();
    }
    return intervalo;
}

// Returns whether the product of the company, model and series exists as a printed form, not
// whether the number does. The number's own row comes through a LEFT JOIN, so an unregistered
// number still returns true, with ExisteEstoque false and ProdutoIndividual_Id 0. On false,
// Impresso is left as it was.
bool TDM::ExisteImpresso(const QString& Empresa, const QString& Modelo, const QString& Serie, int Numero,
                         TImpresso& Impresso)
{
    const auto q = KyOpenQuery(Connection,
                               QStringLiteral(R"(
        SELECT Produto.ControlaEstoque,
               ProdutoImpresso.Tipo,
               ProdutoImpresso.SubTipo,
               ProdutoImpresso.Informatizado,
               ProdutoIndividual.Id AS ProdutoIndividual_Id,
               ProdutoIndividual.Cancelado,
               ProdutoIndividual.Utilizado,
               ProdutoIndividual.Destruido,
               ProdutoIndividual.EmTransito,
               ProdutoIndividual.Extraviado,
               Seccionamento.Codigo AS Seccionamento_Codigo,
               PessoaFuncionario.CodigoZVD AS Funcionario_CodigoZVD)")
                                   + SProdutoImpresso + QStringLiteral(R"(
  LEFT JOIN ProdutoIndividual ON ProdutoIndividual.Produto_Id = Produto.Id
        AND ProdutoIndividual.Numero = :Numero
  LEFT JOIN Seccionamento ON Seccionamento.Id = ProdutoIndividual.Seccionamento_Id
  LEFT JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = ProdutoIndividual.Pessoa_Id_Funcionario)")
                                   + SProdutoImpressoChave + QStringLiteral(R"(
   AND Produto.Tipo = "Impresso"
 LIMIT 1)"),
                               chaveProduto(Empresa, Modelo, Serie, {{"Numero", Numero}}));
    if (q->IsEmpty())
        return false;
    // The Id of the joined row tells whether the number is in stock: it is NULL exactly when the
    // LEFT JOIN found no ProdutoIndividual for it.
    const Field& individual = q->FieldByName("ProdutoIndividual_Id");
    Impresso.ProdutoIndividual_Id = individual.IsNull() ? 0 : individual.AsInteger();
    Impresso.ControlaEstoque = flag(*q, "ControlaEstoque");
    Impresso.ExisteEstoque = !individual.IsNull();
    Impresso.Seccionamento_Codigo = q->FieldByName("Seccionamento_Codigo").AsString();
    Impresso.Funcionario_CodigoZVD = q->FieldByName("Funcionario_CodigoZVD").AsString();
    Impresso.Tipo = q->FieldByName("Tipo").AsString();
    Impresso.SubTipo = q->FieldByName("SubTipo").AsString();
    Impresso.Informatizado = flag(*q, "Informatizado");
    Impresso.Cancelado = flag(*q, "Cancelado");
    Impresso.Utilizado = flag(*q, "Utilizado");
    Impresso.Destruido = flag(*q, "Destruido");
    Impresso.EmTransito = flag(*q, "EmTransito");
    Impresso.Extraviado = flag(*q, "Extraviado");
    // The key is copied from the arguments and not from the row, so Impresso carries the codes
    // just as the caller wrote them.
    Impresso.Empresa_Codigo = Empresa;
    Impresso.Modelo_Codigo = Modelo;
    Impresso.Serie_Codigo = Serie;
    Impresso.Bilhete_Numero = Numero;
    return true;
}

// Sets the flag that ExisteImpresso reads back as Utilizado. A number without a row in
// ProdutoIndividual matches nothing and the update then changes nothing, and repeating the call
// leaves the same state. Model and series are trimmed here, the company is not.
void TDM::MarcarImpressoComoUtilizado(const QString& Empresa, const QString& Modelo, const QString& Serie, int Numero)
{
    KyExecSQL(Connection,
              QStringLiteral(R"(
        UPDATE ProdutoIndividual
          JOIN Produto ON Produto.Id = ProdutoIndividual.Produto_Id)")
                  + SProdutoImpressoJoins + QStringLiteral(R"(
           SET ProdutoIndividual.Utilizado = TRUE)")
                  + SProdutoImpressoChave + QStringLiteral(R"(
           AND ProdutoIndividual.Numero = :Numero)"),
              chaveProduto(Empresa, Modelo.trimmed(), Serie.trimmed(), {{"Numero", Numero}}));
}

// Returns true when the form has expired, not when it is valid. The date comes from the stock
// entry whose range holds the number, counting only confirmed entries without a reversal, and the
// entry with the highest Id wins when several match. An entry without a date never expires, and
// the moment equal to DataValidade already counts as expired.
bool TDM::ValidadeImpresso(const QString& Empresa, const QString& Modelo, const QString& Serie, int Numero)
{
    // The server's clock decides: a workstation's clock can be set back.
    return KyScalar(Connection,
                    QStringLiteral(R"(
        SELECT EntradaEstoqueItem.DataValidade IS NOT NULL
           AND CURRENT_TIMESTAMP >= EntradaEstoqueItem.DataValidade AS Vencido)")
                        + SProdutoImpresso + QStringLiteral(R"(
  JOIN EntradaEstoqueItem ON EntradaEstoqueItem.Produto_Id = Produto.Id
  JOIN EntradaEstoque ON EntradaEstoque.Id = EntradaEstoqueItem.EntradaEstoque_Id)")
                        + SProdutoImpressoChave + QStringLiteral(R"(
   AND :Numero BETWEEN EntradaEstoqueItem.NumeroInicial AND EntradaEstoqueItem.NumeroFinal
   AND EntradaEstoque.Confirmada = 1
   AND NOT EXISTS(SELECT 1
                    FROM EstornoEntradaEstoque
                   WHERE EstornoEntradaEstoque.EntradaEstoque_Id = EntradaEstoque.Id)
 ORDER BY EntradaEstoqueItem.Id DESC
 LIMIT 1)"),
                    chaveProduto(Empresa, Modelo, Serie, {{"Numero", Numero}}))
               .toInt()
           == 1;
}

// True means that the sale is blocked: the product's BloquearVenda has to be exactly 1.
bool TDM::VerificarImpressoComBloqueioDeVenda(const QString& Empresa, const QString& Modelo, const QString& Serie)
{
    return KyScalar(Connection,
                    QStringLiteral("SELECT ProdutoImpresso.BloquearVenda") + SProdutoImpresso + SProdutoImpressoChave,
                    chaveProduto(Empresa, Modelo, Serie))
               .toInt()
           == 1;
}

// Finds a range of forms available to the session's agency, employee and terminal and writes its
// company, model, series and first number into Impresso. The company and subtype that come in
// Impresso narrow the search. SubTipo and the other members are not updated from the chosen row.
void TDM::VerificarImpressoDisponivel(TImpresso& Impresso, bool MostrarLista)
{
    // An empty company or subtype goes to the procedure as NULL and not as an empty code.
    const auto ouNulo = [](const QString& v) { return v.isEmpty() ? Variant::null() : Variant(v); };
    // The call must come before the query below and on the same connection: the query reads its
    // rows from a table that bears the procedure's name.
    KyExecSQL(Connection, QStringLiteral(R"(
        CALL Proc_EstoqueInformatizadoDisponivel(
          :Seccionamento_Codigo,
          :Funcionario_Codigo,
          :Empresa_Codigo,
          :Subtipo,
          :Terminal))"),
              {{"Seccionamento_Codigo", GetSession().GetAsString("Seccionamento_Codigo")},
               {"Funcionario_Codigo", GetSession().GetAsString("Funcionario_Codigo")},
               {"Terminal", GetSession().GetAsString("Terminal")},
               {"Empresa_Codigo", ouNulo(Impresso.Empresa_Codigo)},
               {"Subtipo", ouNulo(Impresso.SubTipo)}});

    const auto q = KyOpenQuery(Connection, QStringLiteral(R"(
        SELECT Empresa_Codigo,
               Empresa_NomeUsual,
               Modelo_Codigo,
               Serie_Codigo,
               NumeroInicial,
               NumeroFinal,
               (NumeroFinal - NumeroInicial) + 1 AS Quantidade,
               SubTipo,
               Impressora,
               DataValidade_AIDF
          FROM Proc_EstoqueInformatizadoDisponivel)"));
    // Raised before the columns are prepared, so that from here on there is at least one row to
    // select or to take by default.
    if (q->IsEmpty())
        RaiseError(SRemessaNaoEncontrada);
    struct Coluna {
        const char* nome;
        const char* titulo;
        int largura;
    };
    // Titles and widths for the selection list. Each name must be a column of the SELECT above,
    // since it is looked up there by name. Quantidade counts both ends of the range: 100 to 149
    // gives 50.
    static const Coluna colunas[] = {
        {"Empresa_Codigo", "Empresa", 6},
        {"Empresa_NomeUsual", "Nome usual", 20},
        {"Modelo_Codigo", "Modelo", 10},
        {"Serie_Codigo", "Série", 5},
        {"NumeroInicial", "Número inicial", 10},
        {"NumeroFinal", "Número final", 10},
        {"Quantidade", "Qtd. disponível", 10},
        {"SubTipo", "Subtipo", 10},
        {"Impressora", "Impressora configurada", 25},
        {"DataValidade_AIDF", "Validade", 10},
    };
    for (const Coluna& c : colunas) {
        Field& f = q->FieldByName(c.nome);
        f.setDisplayLabel(QString::fromUtf8(c.titulo));
        f.setDisplayWidth(c.largura);
    }
    q->FieldByName("Quantidade").setDisplayFormat(QStringLiteral("#,##0"));
    // Puts the cursor on the first range, which is the one taken when there is a single row or
    // when MostrarLista is false.
    q->First();
    // The list appears only when there is a choice to make. The dialog works on the query itself,
    // and the row that is current afterwards is the one read below. Closing it without a selection
    // aborts the operation before Impresso is touched.
    if (q->RecordCount() > 1 && MostrarLista
        && !MsgDadosSelecionar(q.get(), 700, 300, QStringLiteral("Remessa"),
                               QStringLiteral("Remessa disponível para o agente.")))
        throw EAbort();
    Impresso.Empresa_Codigo = q->FieldByName("Empresa_Codigo").AsString();
    Impresso.Modelo_Codigo = q->FieldByName("Modelo_Codigo").AsString();
    Impresso.Serie_Codigo = q->FieldByName("Serie_Codigo").AsString();
    // Bilhete_Numero receives the start of the range, the first number available, and not the
    // number that the caller had before.
    Impresso.Bilhete_Numero = q->FieldByName("NumeroInicial").AsInteger();
}

// ---- BP-e

bool TDM::BPeHabilitado_EmpresaSeccionamento(const QString& Empresa_Codigo, const QString& Seccionamento_Codigo)
{
    // Both codes are checked before the query, so a missing one gives its own message and is not
    // mistaken for a company without BP-e. The trimming serves the test only: the codes are passed
    // on as they came.
    if (Empresa_Codigo.trimmed().isEmpty())
        RaiseError(SEmpresaNaoInformada);
    if (Seccionamento_Codigo.trimmed().isEmpty())
        RaiseError(SSeccionamentoNaoInformado);
    return KyScalar(Connection,
                    QStringLiteral("SELECT Func_EmpresaBpe(:EmpresaCodigo, :SeccionamentoCodigo) As BPeEmpresa_Id"),
                    {{"EmpresaCodigo", Empresa_Codigo}, {"SeccionamentoCodigo", Seccionamento_Codigo}})
               .toInt()
           > 0;
}

// Computes a two-digit check code from the trip, the fares and the reserved series and number, so
// BPeContingencia must already be filled, as BPe_ConsultarSerieNumero does. The order and the
// width of the parts are part of the result: moving one changes the weights of all the digits
// after it.
QString TDM::BPe_GerarDigitoVerificador(DataSet& DataSet, const TBPeContingencia& BPeContingencia)
{
    const auto texto = [&](const char* nome) { return DataSet.FieldByName(nome).AsString(); };
    // Amounts enter as they are displayed, without their punctuation: a field shown as 12,50 gives
    // 1250. The display format of these fields therefore takes part in the calculation, and
    // showing 12,5 would give 125 and another code.
    const auto exibido = [&](const char* nome) { return OnlyDigits(DataSet.FieldByName(nome).DisplayText()); };
    // The trip's date and time become ten digits, day, month, year, hour and minute: 5 March 2024
    // at 14:30 gives 0503241430. The line's code loses its non-digits and is filled to five
    // positions, so that 123 enters as 00123.
    const QString digitos =
        FormatDateTime(QStringLiteral("ddmmyyhhnn"), DataSet.FieldByName(QStringLiteral("DataHoraViagem")).AsDateTime())
        + texto("Categoria_Codigo") + texto("Origem_Codigo") + texto("Destino_Codigo") + texto("Embarque_Codigo")
        + texto("Desembarque_Codigo") + StrZero(OnlyDigits(texto("Linha_Codigo")), 5) + texto("Empresa_Codigo")
        + texto("Poltrona") + QStringLiteral("00") + exibido("TarifaTela") + exibido("TaxaEmbarque") + exibido("Seguro")
        + exibido("Adicional") + exibido("DescontoEfetivo") + BPeContingencia.Serie_Codigo
        + BPeContingencia.Bilhete_Numero;
    std::int64_t soma = 0;
    // The weights run from 2 to 9 and start again at 2, counted from the left. The digits 1, 2 and
    // 3 give 1*2 + 2*3 + 3*4 = 20, and the code is "20".
    int peso = 2;
    for (const QChar c : digitos) {
        soma += std::int64_t(StrToInt(QString(c))) * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // The last two digits of the sum are kept, filled with a zero on the left: 1307 gives "07".
    return IntToStrZero(int(soma % 100), 2);
}

// A row of the registry names the company's row and the legal person whose CNPJ it is; a row of
// before names the company's person and keeps the CNPJ as text.
QString TDM::BPe_CNPJCentralizador(const QString& pAgenciaCodigo, const QString& pEmpresaCodigo, QString& CodigoUf)
{
    // The agency's locality gives the state, and the state with the company gives the registry
    // row. The legal person's CNPJ is preferred and the text kept in the row serves when there is
    // none. The OR in the join finds the company through its person only when the row does not
    // name PessoaEmpresa_Id.
    const auto q = KyOpenQuery(Connection, QStringLiteral(R"(
        SELECT COALESCE(PessoaJuridica.CNPJ, CNPJCentralizador.CNPJ) AS CNPJ,
               UF.CodigoIBGE
          FROM Seccionamento
          JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
          JOIN UF ON UF.Id = Localidade.UF_Id
          JOIN CNPJCentralizador ON CNPJCentralizador.UF_Id = UF.Id
          LEFT JOIN PessoaJuridica ON PessoaJuridica.Id = CNPJCentralizador.PessoaJuridica_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Id = CNPJCentralizador.PessoaEmpresa_Id
                             OR (CNPJCentralizador.PessoaEmpresa_Id IS NULL
                                 AND PessoaEmpresa.Pessoa_Id = CNPJCentralizador.Pessoa_Id_Empresa)
         WHERE Seccionamento.Codigo = :Agencia_Codigo
           AND PessoaEmpresa.Codigo = :Empresa_Codigo)"),
                               {{"Agencia_Codigo", pAgenciaCodigo}, {"Empresa_Codigo", pEmpresaCodigo}});
    // Also reached when the agency or the company code does not exist, since the inner joins then
    // give no row. CodigoUf keeps the caller's value in that case.
    if (q->IsEmpty())
        RaiseError(SCNPJCentralizador);
    CodigoUf = q->FieldByName("CodigoIBGE").AsString();
    return q->FieldByName("CNPJ").AsString();
}

// Asks the reservation service for a series and a number for this CNPJ and puts them in Dados.
// Each failure raises an error that begins with SFalhaReservaBPe, so a normal return means that
// both are filled. The call sends a request to reserve, so it is not a harmless query to repeat.
void TDM::BPe_ConsultarSerieNumero(const QString& pCNPJ, TBPeContingencia& Dados)
{
    // Cleared before the first check: after a failure Dados holds no series or number of an
    // earlier reservation that could be printed again.
    LimparRegistro(Dados);
    const auto falha = [](const QString& motivo) { RaiseError(SFalhaReservaBPe + motivo); };

    // The CNPJ goes into the path: only its 14 digits, never other characters.
    QString cnpj = pCNPJ.trimmed();
    // Only the usual punctuation is taken out. A CNPJ written with two dots, a slash and a hyphen
    // has 18 characters and 14 remain, while a letter or an inner blank stays and fails the test
    // below.
    cnpj.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    if (cnpj.size() != 14 || !IsDigitsOnly(cnpj))
        falha(QStringLiteral("CNPJ inválido: ") + pCNPJ);

    TConfigLocal& config = GetConfigLocal();
    QString base = config.ReadString(KBPeReservaEndereco).trimmed();
    // The path appended below begins with its own slash, so the slashes at the end of the
    // configured address are dropped, however many there are.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Undoes the protection that BPe_GravarConfiguracaoReserva applies when it stores the token.
    const QString token = TConfigLocal::DecodePassword(config.ReadString(KBPeReservaToken));
    // Checked before the address is built: without a base the text would be a bare path, and
    // without a token the request would go out with no credential.
    if (base.isEmpty() || token.isEmpty())
        falha(QStringLiteral("o serviço de reserva não está configurado."));
    const QUrl url(base + QStringLiteral("/bpe.v1/reservar/") + cnpj);
    // The token travels only over verified https (loopback http in test builds).
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0
        || !UrlDownloadPermitida(url, BPeTransporteTeste))
        falha(QStringLiteral("endereço do serviço de reserva não permitido: ")
              + url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath));

    TPedidoHttps pedido;
    pedido.Url = url;
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        QString arquivo;
        // The name of the authority's file comes back in arquivo. A file that is named but yields
        // no certificate stops the reservation, because going on with an empty list would fall
        // back to the system's store and trust more issuers than the installation asked for.
        pedido.Autoridades = CarregarAutoridadeHttps(config.ReadString(KBPeReservaCertificados), arquivo);
        if (!arquivo.isEmpty() && pedido.Autoridades.isEmpty())
            falha(QStringLiteral("o certificado da autoridade do serviço de reserva não pôde ser lido: ") + arquivo);
    }
    pedido.Cabecalhos = {{"Authorization", QByteArrayLiteral("KWOP qbx:") + token.toUtf8()},
                         {"Accept-Charset", "UTF-8"}};
    // A redirect would carry the token elsewhere: the service answers at its own address.
    pedido.SeguirMesmaOrigem = false;
    pedido.TempoLimiteMs = TempoLimiteReservaMs;
    QNetworkAccessManager rede;
    const TRespostaHttps resposta = ExecutarHttps(rede, pedido);

    const int status = resposta.Status;
    // A status of 0 means that no HTTP answer came, as when the connection fails, and the reason
    // is then in Erro. With a status, the error shows the number and the phrase that the service
    // sent.
    if (status == 0)
        falha(resposta.Erro);
    if (status < 200 || status > 299)
        falha(QStringLiteral("o serviço respondeu %1 %2.").arg(status).arg(QString::fromUtf8(resposta.Razao)));
    // The members count by position, whatever their names: series second, number third.
    QList<KyJsonMembro> membros;
    if (!KyJsonMembrosEmOrdem(resposta.Corpo, membros))
        falha(QStringLiteral("a resposta do serviço não é um objeto JSON."));
    // Three members are required because the positions 1 and 2 are read next. In an answer whose
    // values are, in order, "ok", "1" and "1234", the series is "1" and the number "1234".
    if (membros.size() < 3)
        falha(QStringLiteral("a resposta do serviço tem menos de três membros."));
    const QString serie = KyJsonTexto(membros[1]);
    const QString numero = KyJsonTexto(membros[2]);
    // They become the ticket's key (series of three digits, number of the BP-e's nine): anything
    // else would be cut or misread there.
    static const QRegularExpression serieValida(QStringLiteral("^[0-9]{1,3}$"));
    static const QRegularExpression numeroValido(QStringLiteral("^[0-9]{1,9}$"));
    if (!serieValida.match(serie).hasMatch() || !numeroValido.match(numero).hasMatch())
        falha(QStringLiteral("a resposta do serviço não traz série e número válidos: \"%1\" e \"%2\".")
                  .arg(serie, numero));
    // Assigned only after both values have passed, so Dados never holds a series without its
    // number.
    Dados.Serie_Codigo = serie;
    Dados.Bilhete_Numero = numero;
}

// Writes the three settings that BPe_ConsultarSerieNumero reads at each call, so a change takes
// effect on the next reservation. The token is protected before it is stored, and an empty one is
// written as an empty setting, not as protected text.
void TDM::BPe_GravarConfiguracaoReserva(const QString& Endereco, const QString& Token, const QString& Autoridade)
{
    TConfigLocal& config = GetConfigLocal();
    config.WriteString(KBPeReservaEndereco, Endereco.trimmed());
    config.WriteString(KBPeReservaToken, Token.isEmpty() ? QString() : ProtectText(Token));
    config.WriteString(KBPeReservaCertificados, Autoridade.trimmed());
}

// ---- Ticket printing

namespace {

// The ticket row with the columns a layout prints besides the legacy record's own.
const QString SBilheteLayout = QStringLiteral(R"(
    SELECT MVDQA50.*,
           CONCAT(LinhaOrigem.Nome, "=", LinhaDestino.Nome) AS Linha_Descricao,
           Origem.Nome AS Origem_Nome, Destino.Nome AS Destino_Nome,
           Embarque.Nome AS Embarque_Nome, Desembarque.Nome AS Desembarque_Nome,
           Agencia.Nome AS Agencia_Nome,
           DATE_FORMAT(MVDQA50.Venda, "%d/%m/%Y") AS DataVenda,
           DATE_FORMAT(MVDQA50.Viagem, "%d/%m/%Y") AS DataViagem,
           DATE_FORMAT(MVDQA50.Saida, "%d/%m/%Y") AS DataSaida,
           TIME_FORMAT(MVDQA50.HorInic, "%H:%i") AS HoraInicio,
           TIME_FORMAT(MVDQA50.HorPart, "%H:%i") AS HoraPartida,
           IF(MVDQA50.Sentido = "1", "Ida", "Volta") AS Sentido_Descricao,
           IF(MVDQA50.HorPart <> MVDQA50.HorInic, "EM TRANSITO SUJEITO ATRASO", "") AS EmTransito,
           IFNULL(MVDQA50.Pedagio, 0) + IFNULL(MVDQA50.Balsa, 0) AS Adicionais,
           IFNULL(MVDQA50.Tarifa, 0) + IFNULL(MVDQA50.Seguro, 0) + IFNULL(MVDQA50.Pedagio, 0) + IFNULL(MVDQA50.TaxaEmb, 0)
             + IFNULL(MVDQA50.Balsa, 0) AS Total,
           TipoVeiculo.Descricao_Reduzida AS Categoria_Descricao,
           "VENDA PROIBIDA" AS VendaProibida,
           CONCAT_WS(" ", MVDQA50.NumDoc, MVDQA50.OrgExp) AS Documento,
           MVDQA50.NumReq AS NumeroRequisicao, MVDQA50.NumAlp AS NumeroAlp,
           IF(MVDQA50.TipoBilh = "11", "Bilhete de viagem de idoso", "") AS IdosoTitulo,
           IF(MVDQA50.TipoBilh = "11", "Comparecer 30 minutos antes para embarque sob pena de perda do beneficio", "")
             AS IdosoAviso
      FROM RoDaz.MVDQA50
      LEFT JOIN Linha ON Linha.Codigo = MVDQA50.CodLin
      LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
      LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
      LEFT JOIN Seccionamento AS Origem ON Origem.Codigo = MVDQA50.CodOrig
      LEFT JOIN Seccionamento AS Destino ON Destino.Codigo = MVDQA50.CodDes
      LEFT JOIN Seccionamento AS Embarque ON Embarque.Codigo = MVDQA50.CodEmb
      LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = MVDQA50.Desemb
      LEFT JOIN Seccionamento AS Agencia ON Agencia.Codigo = MVDQA50.CodAgExt
      LEFT JOIN TipoVeiculo ON TipoVeiculo.Id = (SELECT MIN(T.Id) FROM TipoVeiculo AS T WHERE T.CategoriaZVD = MVDQA50.Categ)
     WHERE MVDQA50.Codigo = :Codigo
       AND MVDQA50.Modelo = :Modelo
       AND MVDQA50.Serie = :Serie
       AND MVDQA50.Bilhete = :Bilhete)");

} // namespace

// Builds the layout text of one ticket and prints it. The fields of the form give the positions
// and styles, the ticket's row gives the values, and the two meet by name. The form, the ticket
// and the printer are each looked up before ImprimirBilhete is called, and the absence of one
// raises its own message with nothing printed.
void TDM::GerarLayoutImpressao(const QString& Empresa, const QString& Modelo, const QString& Serie,
                               const QString& Bilhete)
{
    // The number is needed as an integer for the range of the form, and this also drops leading
    // zeros: "0001234" becomes 1234 and is filled again to ten digits for the ticket's key.
    const int numero = StrToInt(Bilhete.trimmed());
    const auto campos =
        KyOpenQuery(Connection,
                    QStringLiteral(R"(
        SELECT FormularioCampo.Nome,
               FormularioCampo.Superior,
               FormularioCampo.Esquerda,
               FormularioCampo.Prefixo,
               FormularioCampo.Sufixo,
               FormularioCampo.FonteTamanho,
               FormularioCampo.FonteNegrito,
               FormularioCampo.FonteItalico,
               FormularioCampo.FonteSublinhado,
               FormularioCampo.FormatarValor,
               Formulario.Altura,
               Formulario.Largura,
               Formulario.LPP,
               Produto.Id AS Produto_Id
          FROM FormularioCampo
          JOIN Formulario ON Formulario.Id = FormularioCampo.Formulario_Id
          JOIN ProdutoFormulario ON ProdutoFormulario.Formulario_Id = Formulario.Id
          JOIN Produto ON Produto.Id = ProdutoFormulario.Produto_Id)")
                        + SProdutoImpressoJoins + SProdutoImpressoChave + QStringLiteral(R"(
           AND FormularioCampo.Imprimir = 1
           AND :Numero BETWEEN ProdutoFormulario.NumeroInicial AND ProdutoFormulario.NumeroFinal
         ORDER BY FormularioCampo.Superior, FormularioCampo.Esquerda)"),
                    chaveProduto(Empresa.trimmed(), Modelo.trimmed(), Serie.trimmed(), {{"Numero", numero}}));
    // No row can mean that no form is assigned to the product for this number, or that the form
    // has no field marked for printing.
    if (campos->IsEmpty())
        RaiseError(SFormularioIndisponivel);

    // The ticket table keeps its key at fixed widths, so each part is filled on the left before
    // the comparison: company 1 is looked up as 00001 and ticket 1234 as 0000001234. The plain
    // codes used for the form would not match here.
    const auto bilhete = KyOpenQuery(Connection, SBilheteLayout,
                                     {{"Codigo", StrZero(Empresa.trimmed(), 5)},
                                      {"Modelo", PadLeft(Modelo.trimmed(), 10)},
                                      {"Serie", PadLeft(Serie.trimmed(), 5)},
                                      {"Bilhete", IntToStrZero(numero, 10)}});
    if (bilhete->IsEmpty())
        RaiseError(SBilheteNaoEncontrado);
    const auto coluna = [&](const char* nome) { return bilhete->FieldByName(nome).AsString(); };

    // The ticket-type text: the kind of line, the kind of ticket and the discount's message.
    const QString tipoBilhete = coluna("TipoBilh");
    // The kind of line gives the prefix, and the kind of ticket adds its text. With TipLin 2,
    // TipoBilh 03 and NumAlp 77 the result is "EST-Alp 77". A kind of ticket that is not listed
    // leaves the prefix alone.
    const bool estadual = coluna("TipLin") == QLatin1String("2");
    QString tipo = estadual ? QStringLiteral("EST-") : QStringLiteral("FED-");
    if (tipoBilhete == QLatin1String("02"))
        tipo += QStringLiteral("Req ");
    else if (tipoBilhete == QLatin1String("03"))
        tipo += QStringLiteral("Alp ") + coluna("NumAlp");
    else if (tipoBilhete == QLatin1String("11"))
        tipo += estadual ? QStringLiteral("Idoso Lei 1307") : QStringLiteral("Idoso Lei 10.741");
    else if (tipoBilhete == QLatin1String("12"))
        tipo += QStringLiteral("Televenda ") + coluna("NumAlp")
                + (bilhete->FieldByName(QStringLiteral("AlpIdosoParcial")).AsInteger() != 0 ? QStringLiteral(" Idoso")
                                                                                            : QString());
    else if (tipoBilhete == QLatin1String("13"))
        tipo += QStringLiteral("Excesso de bagagem");
    else if (tipoBilhete == QLatin1String("15"))
        tipo += QStringLiteral("Internet");

    const TDateTime viagem = bilhete->FieldByName(QStringLiteral("Viagem")).AsDateTime();
    // The discount's text is not read from the ticket row: the same trip, stretch, agency and
    // operator are given to the sales engine again, and its answer supplies the message. The
    // lookup uses ConnectionLeitura, unlike the queries of this method.
    TConsultaDesconto desconto;
    desconto.Connection = &ConnectionLeitura;
    desconto.Efetivo = true;
    desconto.Limite = true;
    // Where VendaPorDataViagemVigencia holds for the trip, its date takes the place of the sale
    // date, so the discount is looked up by the day of travel and not by the day of purchase.
    desconto.DataVenda =
        VendaPorDataViagemVigencia(viagem) ? viagem : bilhete->FieldByName(QStringLiteral("Venda")).AsDateTime();
    desconto.DataViagem = viagem;
    desconto.Linha_Codigo = coluna("CodLin");
    desconto.DataSaida = bilhete->FieldByName(QStringLiteral("Saida")).AsDateTime();
    desconto.HoraSaida = bilhete->FieldByName(QStringLiteral("HorInic")).AsDateTime();
    desconto.Horario_Sentido = coluna("Sentido_Descricao");
    desconto.Origem_Codigo = coluna("CodOrig");
    desconto.Destino_Codigo = coluna("CodDes");
    desconto.Embarque_Codigo = coluna("CodEmb");
    desconto.Desembarque_Codigo = coluna("Desemb");
    desconto.Agencia_Codigo = coluna("CodAgExt");
    desconto.Funcionario_Id = Funcionario_Id(QString(), coluna("Operador"));
    desconto.TipoVeiculo_Id = TipoVeiculo_Id(coluna("Categ"));
    const TResultadoDesconto d = MotoresVenda().BuscarDesconto(desconto);
    // At most one message is added, in this order: the effective discount with a percentage, then
    // the limit with a percentage, then an effective message that belongs to no discount record
    // (Id 0). A message "X" turns "EST-Alp 77" into "EST-Alp 77-X".
    if (d.Efetivo.Percentagem > Currency())
        tipo += QStringLiteral("-") + d.Efetivo.MsgPassagem;
    else if (d.Limite.Percentagem > Currency())
        tipo += QStringLiteral("-") + d.Limite.MsgPassagem;
    else if (d.Efetivo.Id == 0 && !d.Efetivo.MsgPassagem.isEmpty())
        tipo += QStringLiteral("-") + d.Efetivo.MsgPassagem;

    QString layout;
    // Read once before the loop, so that a form that prints the time in two places shows the same
    // minute in both.
    const QString agora = FormatDateTime(QStringLiteral("hh:nn"), TDateTime::now());
    for (campos->First(); !campos->Eof(); campos->Next()) {
        const auto campo = [&](const char* nome) -> const Field& { return campos->FieldByName(nome); };
        // Tipo and EmissaoHora are computed here and must be tested before the lookup. Another
        // name has to be a column of SBilheteLayout, so a new printable field needs its column
        // there first.
        const QString nome = campo("Nome").AsString();
        QString valor;
        if (nome.compare(QLatin1String("Tipo"), Qt::CaseInsensitive) == 0)
            valor = tipo;
        else if (nome.compare(QLatin1String("EmissaoHora"), Qt::CaseInsensitive) == 0)
            valor = agora;
        else if (campo("FormatarValor").AsInteger() != 0)
            valor = FormatCurr(QStringLiteral("#,##0.00"), bilhete->FieldByName(nome).AsCurrency());
        else
            valor = bilhete->FieldByName(nome).AsString();
        const auto marca = [&](const char* nome) {
            return campo(nome).AsInteger() != 0 ? QStringLiteral("1") : QStringLiteral("0");
        };
        // The nine parts are written in the order in which PaginaBilhete reads them by index, so
        // both have to change together. The value, prefix and suffix are free text and lose their
        // separators, while position and font size are read there as integers.
        layout += QStringList{parteLayout(valor),
                              campo("Superior").AsString(),
                              campo("Esquerda").AsString(),
                              parteLayout(campo("Prefixo").AsString()),
                              parteLayout(campo("Sufixo").AsString()),
                              campo("FonteTamanho").AsString(),
                              marca("FonteNegrito"),
                              marca("FonteItalico"),
                              marca("FonteSublinhado")}
                      .join(QLatin1Char('_'))
                  + QLatin1Char('@');
    }

    // The loop left the cursor past the last row. Produto_Id, LPP, Altura and Largura are read
    // below and need a current row again.
    campos->First();
    // The printer depends on the point of sale of the session and on the product of the form. When
    // several are registered, the one with the highest Id is used.
    const auto impressora = KyOpenQuery(Connection, QStringLiteral(R"(
        SELECT Impressora
          FROM ProdutoImpressora
         WHERE SeccionamentoPDV_Id = :SeccionamentoPDV_Id
           AND Produto_Id = :Produto_Id
         ORDER BY Id DESC
         LIMIT 1)"),
                                        {{"SeccionamentoPDV_Id", GetSession().GetAsInteger("SeccionamentoPDV_Id")},
                                         {"Produto_Id", campos->FieldByName("Produto_Id").AsInteger()}});
    if (impressora->IsEmpty())
        RaiseError(SImpressoraNaoCadastrada);
    ImprimirBilhete(layout, impressora->FieldAt(0).AsString(), campos->FieldByName("LPP").AsString(),
                    campos->FieldByName("Altura").AsInteger(), campos->FieldByName("Largura").AsInteger());
}

// Turns the layout text into a page without touching a printer. A record such as "12,50_10_5_R$
// __12_1_0_0" prints "R$ 12,50" at top 10 and left 5, in bold at 12 characters per inch. Records
// go onto the page in the order of the text.
TextPage TDM::PaginaBilhete(const QString& Layout, const QString& LPP, int Altura, int Largura)
{
    // The form stores its lines per inch in words: "Oito" gives 8, and another text, an empty one
    // included, gives 6.
    TextPage pagina(Altura, Largura, TextEquals(LPP.trimmed(), QStringLiteral("Oito")) ? 8 : 6);
    for (const QString& registro : Layout.split(QLatin1Char('@'), Qt::SkipEmptyParts)) {
        // The whole record is put in capitals, so the ticket prints in upper case whatever the
        // case of the values and prefixes. Empty parts are kept by the split, which is why a field
        // without a suffix still has nine.
        QStringList partes = registro.toUpper().split(QLatin1Char('_'));
        // Fewer or more than nine parts would put a position or a style in the wrong place, so the
        // record is refused before it is read.
        if (partes.size() != 9)
            RaiseErrorFmt(SLayoutInvalido, {registro});
        TextStyle estilo;
        estilo.pitch = passo(StrToInt(partes[5].trimmed()));
        estilo.bold = partes[6] == QLatin1String("1");
        estilo.italic = partes[7] == QLatin1String("1");
        estilo.underline = partes[8] == QLatin1String("1");
        // Prefix, value and suffix go down as one text at the field's position, so a longer prefix
        // moves the value to the right.
        pagina.print(StrToInt(partes[1].trimmed()), StrToInt(partes[2].trimmed()), partes[3] + partes[0] + partes[4],
                     estilo);
    }
    return pagina;
}

void TDM::ImprimirBilhete(const QString& Layout, const QString& Impressora, const QString& LPP, int Altura, int Largura)
{
    // The page is made whole before anything reaches the printer: a layout that fails half-way
    // spoils no fiscal form.
    const TextPage pagina = PaginaBilhete(Layout, LPP, Altura, Largura);
    QString erro;
    // The page goes out as ready ESC/P bytes, which carry the pitch and styles to the printer as
    // control codes. The text of a failure comes back in erro and becomes the error shown.
    if (!osSendRawToPrinter(Impressora, pagina.escp(), erro))
        RaiseError(erro);
}

// Delivers the layout to the workstation's own database, without composing the page: the text, the
// printer's name and the measures are stored as they came, LPP still in words. PaginaBilhete is
// not called, so a malformed record is not noticed here.
void TDM::GravarBancoDadosCliente(const QString& Layout, const QString& Impressora, const QString& LPP, int Altura,
                                  int Largura)
{
    // The address may come back empty, when the session has no client name or the name has no IPv4
    // address. enderecoPermitido refuses it like a foreign one, and the message then says
    // "(nenhum)".
    const QString endereco = BuscarIpCliente();
    TConfigLocal& config = GetConfigLocal();
    // Only a workstation of the operator's networks receives the queue's login.
    if (!enderecoPermitido(endereco, config.ReadString(KFilaImpressaoEnderecos)))
        RaiseErrorFmt(SEnderecoFilaNaoPermitido, {endereco.isEmpty() ? QStringLiteral("(nenhum)") : endereco});
    TKyWaitDlg espera;
    espera.Show(SEnviandoImpressora, {endereco});
    // A connection of its own, since the server is at the workstation and not the one that the
    // other queries use. It lasts for this single insert.
    auto fila = std::make_unique<TKyZConnection>();
    SqlConnectionParams p;
    p.host = endereco;
    p.port = config.ReadInteger(KFilaImpressaoPorta, PortaFilaImpressao);
    p.database = QStringLiteral("Impressao");
    p.user = config.ReadString(KFilaImpressaoUsuario);
    p.password = TConfigLocal::DecodePassword(config.ReadString(KFilaImpressaoSenha));
    fila->setParams(p);
    fila->Connect();
    // The grants can only be asked after connecting, but the test comes before the insert: with an
    // account that can do more than it needs, no ticket enters the queue.
    if (!somenteInclusaoFila(*fila))
        RaiseError(SContaFilaAmpla);
    // Read once, so that the date and the time in the row belong to the same instant. Two readings
    // around midnight could join the old date to the new day's time and move the ticket by a day.
    const TDateTime agora = TDateTime::now();
    KyExecSQL(*fila, QStringLiteral(R"(
        INSERT INTO FilaImpressao(Impressora, QtdLinhas, QtdColunas, QtdLPP, Layout, DataOperacao, HoraOperacao, Impresso)
        VALUES(:Impressora, :QtdLinhas, :QtdColunas, :QtdLPP, :Layout, :DataOperacao, :HoraOperacao, :Impresso))"),
              {{"Impressora", Impressora},
               {"QtdLinhas", Altura},
               {"QtdColunas", Largura},
               {"QtdLPP", LPP},
               {"Layout", Layout, ftMemo},
               {"DataOperacao", agora, ftDate},
               {"HoraOperacao", agora.timePart(), ftTime},
               {"Impresso", 0}});
    fila->Disconnect();
    espera.Close();
}

// Finds the IPv4 address of the machine behind the terminal session, or returns an empty text when
// there is no client name or no such address. It does not raise errors for these cases, so the
// caller has to treat the empty text.
QString TDM::BuscarIpCliente()
{
    const QString cliente = TerminalClientName().trimmed();
    if (cliente.isEmpty())
        return QString();
    QHostAddress a(cliente);
    // The client name may already be an address, and only a real name is resolved. The first IPv4
    // result is taken, so for a machine with several addresses the resolver's order decides. The
    // lookup blocks until it ends.
    if (a.isNull()) {
        for (const QHostAddress& e : QHostInfo::fromName(cliente).addresses())
            if (e.protocol() == QAbstractSocket::IPv4Protocol) {
                a = e;
                break;
            }
    }
    bool ipv4 = false;
    const quint32 v = a.toIPv4Address(&ipv4);
    if (!ipv4)
        return QString();
    // Written from the number, highest byte first, so the mapped form comes out in plain dotted
    // notation: 0x0A000005 gives 10.0.0.5.
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}
