/*
 * Builds a two-level trip report in memory: schedule rows with measures and totals, and the trips
 * behind them. The SQL helpers turn the chosen filters into one statement with its binds;
 * TDemoPorHorario reads its rows, sorts them by line, direction and time, and folds each group
 * into a schedule row. The two Preparar methods must come first, because loading and processing
 * address columns by position. The same three-part key drives the grouping, the trip index and the
 * range that filters the trips.
 */
#include "DemoPorHorario.h"

#include "KyNumberFormats.h"

#include "DataSet.h"
#include "Exception.h"
#include "KyDBUtils.h"
#include "KyQuery.h"
#include "ListasSelecao.h"
#include "SqlConnection.h"

#include <algorithm>
#include <array>

namespace {

// The fields of every schedule row, before the statement's measures.
const std::vector<TKyCampoMemoria> CamposHorario = {
    {"Quebra", ftInteger, 0, nullptr, 0, coOculto},
    {"Periodo", ftString, 25, nullptr, 0, coOculto},
    {"Linha_Codigo", ftString, 5, "Linha", 6},
    {"Viagem_Descricao", ftString, 65, "Descrição", 45},
    {"Viagem_Servico", ftString, 20, "Serviço", 9},
    {"Viagem_HoraSaida", ftTime, 0, "Horário", 5},
    {"Horario_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Horario_Sentido", ftString, 5, "Sentido", 6},
    {"Viagem_Situacao", ftString, 20, nullptr, 0, coOculto},
    {"Viagem_Tipo", ftString, 12, "Tipo", 10},
};
// Positions in CamposHorario, so a field added there needs its place here too. hMedidas equals the
// ten fixed fields, and measure i sits at hMedidas + i: the third measure, i = 2, is column 12.
enum { hQuebra, hPeriodo, hLinha, hDescricao, hServico, hHora, hHorario, hSentido, hSituacao, hTipo, hMedidas };

// The fields of every trip row, before the statement's own.
const std::vector<TKyCampoMemoria> CamposViagem = {
    {"Viagem_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Linha_Codigo", ftString, 5, "Linha", 6, coOculto},
    {"Viagem_Descricao", ftString, 65, "Descrição", 45, coOculto},
    {"Viagem_DataSaida", ftDate, 0, "Data saída", 10},
    {"Viagem_DiaSaida", ftString, 3, "Dia saída", 3},
    {"Viagem_Servico", ftString, 20, nullptr, 0, coOculto},
    {"Viagem_HoraSaida", ftTime, 0, "Horário", 5, coOculto},
    {"Horario_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Horario_Sentido", ftString, 5, nullptr, 0, coOculto},
    {"Viagem_Situacao", ftString, 20, "Situação", 9},
    {"Viagem_Tipo", ftString, 12, "Tipo", 10},
};
// Positions in CamposViagem, whose order the pushes in CarregarViagens must follow. vProprios is
// 11, the index of the statement's first own field.
enum { vId, vLinha, vDescricao, vData, vDia, vServico, vHora, vHorario, vSentido, vSituacao, vTipo, vProprios };

const char* const SNenhumRegistro = "Nenhum registro encontrado.";

// The Brazilian short weekday names, from Sunday.
const std::array<const char*, 7> DiasSemana = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

Variant Texto(const Variant& v, int tamanho)
{
    if (v.isNullOrUnassigned())
        return Variant();
    return Variant(v.toString().left(tamanho));
}

// Horario_Id isn't part of the key: two schedule records with the same line, direction and time
// merge into one row.
const TChaveHorario ChaveViagem = {{vLinha}, {vSentido, vHora}};

bool iguais(const std::vector<Variant>& a, const std::vector<Variant>& b, const std::vector<int>& campos)
{
    return std::all_of(campos.begin(), campos.end(),
                       [&](int i) { return CompararChave(a[std::size_t(i)], b[std::size_t(i)]) == 0; });
}

} // namespace

QString DiaSemanaCurto(TDateTime Data)
{
    // Shifts a day number counted from Sunday = 1 to the array's index: 1 gives (1 + 6) % 7 = 0,
    // DOM, and 7 gives 13 % 7 = 6, SÁB. A zero date gives an empty text.
    return Data.isZero() ? QString() : QString::fromUtf8(DiasSemana[(Data.dayOfWeek() + 6) % 7]);
}

// Text on either side makes the comparison textual, so "10" comes before "9"; otherwise both sides
// are compared as doubles. Sorting and grouping both use it, so they agree on which keys are
// equal.
int CompararChave(const Variant& A, const Variant& B)
{
    const bool na = A.isNullOrUnassigned(), nb = B.isNullOrUnassigned();
    // Null sorts before a value: with only A null the result is 0 - 1 = -1, with both null it is
    // 0.
    if (na || nb)
        return int(nb) - int(na);
    if (A.type() == Variant::Type::String || B.type() == Variant::Type::String)
        return A.toString().compare(B.toString());
    const double x = A.toDouble(), y = B.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The line columns lead, then the schedule columns, then Depois, so the rows of a schedule end up
// adjacent, which PercorrerHorarios relies on. Rows equal in all these columns keep their incoming
// order.
void OrdenarPorHorario(std::vector<std::vector<Variant>>& Linhas, const TChaveHorario& Chave,
                       const std::vector<int>& Depois)
{
    std::vector<int> campos = Chave.Linha;
    campos.insert(campos.end(), Chave.Horario.begin(), Chave.Horario.end());
    campos.insert(campos.end(), Depois.begin(), Depois.end());
    std::stable_sort(Linhas.begin(), Linhas.end(), [&](const auto& a, const auto& b) {
        for (int i : campos)
            if (const int c = CompararChave(a[std::size_t(i)], b[std::size_t(i)]))
                return c < 0;
        return false;
    });
}

// Walks rows already sorted by Chave and reports half-open ranges, each schedule before the line
// that holds it. Rows A 08:00, A 08:00, A 09:00, B 07:00 give Horario(0,2), Horario(2,3),
// Linha(0,3), Horario(3,4), Linha(3,4) and return 2. An empty list calls nothing and returns 0;
// unsorted rows would split one group into several.
int PercorrerHorarios(const std::vector<std::vector<Variant>>& Linhas, const TChaveHorario& Chave,
                      const TFaixaHorario& Horario, const TFaixaHorario& Linha)
{
    int qtdLinhas = 0;
    std::size_t i = 0;
    while (i < Linhas.size()) {
        const std::size_t inicioLinha = i;
        ++qtdLinhas;
        while (i < Linhas.size() && iguais(Linhas[i], Linhas[inicioLinha], Chave.Linha)) {
            const std::size_t inicio = i;
            // The line is tested again because the next line may start with the same direction and
            // time.
            while (i < Linhas.size() && iguais(Linhas[i], Linhas[inicio], Chave.Linha)
                   && iguais(Linhas[i], Linhas[inicio], Chave.Horario))
                ++i;
            if (Horario)
                Horario(inicio, i);
        }
        if (Linha)
            Linha(inicioLinha, i);
    }
    return qtdLinhas;
}

// Limits Viagem to the trips of the current Horario row. Viagem's index must begin with the fields
// of Chave in the same order, and Chave can't be empty, since its first slot is written for total
// rows.
void FiltrarViagensHorario(TKyClientDataSet& Horario, TKyClientDataSet& Viagem, const std::vector<const char*>& Chave,
                           const Variant& SemViagem, bool GeralTodas)
{
    if (!Viagem.Active() || !Horario.Active())
        return;
    // An empty Horario gives -1 and so takes the total rows' branch, with the key built from
    // SemViagem.
    const int quebra = Horario.IsEmpty() ? -1 : Horario.FieldByName("Quebra").AsInteger();
    if (GeralTodas && quebra == 2) {
        Viagem.CancelRange();
        return;
    }
    std::vector<Variant> chave;
    if (quebra != 0) {
        // A total row has no schedule key.
        chave.assign(Chave.size(), Variant());
        chave[0] = SemViagem;
    } else {
        for (const char* c : Chave)
            chave.push_back(Horario.FieldByName(c).Value());
    }
    Viagem.SetRange(chave);
}

// Reports the first failure in this order, so the later tests can assume both ends are filled in.
// 30 December to 2 January fails as AnosDiferentes though it spans only four days. With
// ExigirAnteriorHoje, a period ending today fails too.
TFalhaPeriodo VerificarPeriodoSaida(TDateTime Inicial, TDateTime Final, TDateTime Hoje, bool ExigirAnteriorHoje)
{
    if (Inicial.isZero())
        return TFalhaPeriodo::InicialVazia;
    if (Final.isZero())
        return TFalhaPeriodo::FinalVazia;
    if (Final.datePart() < Inicial.datePart())
        return TFalhaPeriodo::Invalido;
    if (Inicial.decode().year != Final.decode().year)
        return TFalhaPeriodo::AnosDiferentes;
    if (ExigirAnteriorHoje && Final.datePart() >= Hoje.datePart())
        return TFalhaPeriodo::NaoAnteriorHoje;
    return TFalhaPeriodo::Nenhuma;
}

// The two missing-date failures also give an empty text, so an empty result doesn't mean the
// period is valid; test the enum for that.
QString MensagemPeriodo(TFalhaPeriodo Falha)
{
    switch (Falha) {
    case TFalhaPeriodo::Invalido: return QStringLiteral("Período inválido.");
    case TFalhaPeriodo::AnosDiferentes: return QStringLiteral("O período de saída deve compreender o mesmo ano.");
    case TFalhaPeriodo::NaoAnteriorHoje: return QStringLiteral("O período de saída deve ser menor que a data atual.");
    default: return QString();
    }
}

// Takes the day from the database server, so a wrong workstation clock doesn't affect it.
TDateTime DataServidor(SqlConnection& Conexao)
{
    return KyScalar(Conexao, QStringLiteral("SELECT CURRENT_DATE")).toDateTime().datePart();
}

// Each option that is off adds a condition removing its trips, so all five on give an empty list.
// With both Direta and Intermediaria off the two conditions contradict each other and no trip is
// left.
QStringList CondicoesTiposViagem(bool Normal, bool Extra, bool Deslocamento, bool Direta, bool Intermediaria)
{
    QStringList c;
    if (!Direta)
        c << QStringLiteral("Viagem.Intermediaria");
    if (!Intermediaria)
        c << QStringLiteral("(NOT Viagem.Intermediaria)");
    if (!Normal)
        c << QStringLiteral("Viagem.Tipo <> 'Normal'");
    if (!Extra)
        c << QStringLiteral("Viagem.Tipo <> 'Extra'");
    if (!Deslocamento)
        c << QStringLiteral("Viagem.Tipo <> 'Deslocamento'");
    return c;
}

// A filter left empty or zero adds nothing, and the text is empty when none applies. Values travel
// as binds pushed beside their condition, so a placeholder and its bind must be renamed together.
QString FiltroViagensHorario(const TParametrosDemoHorario& P, SqlBinds& Binds)
{
    QStringList c = CondicoesTiposViagem(P.Normal, P.Extra, P.Deslocamento, P.Direta, P.Intermediaria);
    if (!P.Linha_Codigo.isEmpty()) {
        c << QStringLiteral("Linha.Codigo = :FiltroLinha_Codigo");
        Binds.push_back({"FiltroLinha_Codigo", P.Linha_Codigo});
    }
    // A value other than these two leaves both directions in.
    if (P.Horario_Sentido == QLatin1String("Ida") || P.Horario_Sentido == QLatin1String("Volta")) {
        c << QStringLiteral("Horario.Sentido = :FiltroHorario_Sentido");
        Binds.push_back({"FiltroHorario_Sentido", P.Horario_Sentido});
    }
    // Tests whether a time was given, not its value, so midnight still filters, as 00:00:00.
    if (P.HoraSaida) {
        c << QStringLiteral("Viagem.HoraSaida = :FiltroViagem_HoraSaida");
        Binds.push_back({"FiltroViagem_HoraSaida", P.HoraSaida->toQTime().toString(QStringLiteral("hh:mm:ss"))});
    }
    if (!P.Linha_Tipo.isEmpty()) {
        c << QStringLiteral("Linha.Tipo = :FiltroLinha_Tipo");
        Binds.push_back({"FiltroLinha_Tipo", P.Linha_Tipo});
    }
    if (!P.Empresa_Codigo.isEmpty()) {
        c << QStringLiteral("Empresa.Codigo = :FiltroEmpresa_Codigo");
        Binds.push_back({"FiltroEmpresa_Codigo", P.Empresa_Codigo});
    }
    if (P.PoderConcedente_Id != 0) {
        c << QStringLiteral("Linha.PoderConcedente_Id = :FiltroPoderConcedente_Id");
        Binds.push_back({"FiltroPoderConcedente_Id", P.PoderConcedente_Id});
    }
    const QString linhas = CondicaoLinhas(P.Linhas, P.Horarios, Binds);
    if (!linhas.isEmpty())
        c << linhas;
    return c.join(QStringLiteral(" AND "));
}

// Assembles the statement from the fixed trip query and the caller's parts, pasted in as SQL text.
// Colunas follows the last fixed column directly and so needs its own leading comma; Ordem can't
// be empty, because ORDER BY is written regardless. Conditions are joined with AND, so a part
// containing OR needs its own parentheses. Both period ends are included.
TConsultaViagens SqlViagensHorario(const TParametrosDemoHorario& P, const TPartesConsulta& Partes)
{
    TConsultaViagens r;
    r.Binds = Partes.Binds;
    r.Binds.push_back({"ViagemDataSaida_Inicial", P.DataInicial.toQDate().toString(Qt::ISODate)});
    r.Binds.push_back({"ViagemDataSaida_Final", P.DataFinal.toQDate().toString(Qt::ISODate)});
    QStringList condicoes = {QStringLiteral("Viagem.DataSaida >= :ViagemDataSaida_Inicial"),
                             QStringLiteral("Viagem.DataSaida <= :ViagemDataSaida_Final")};
    if (!Partes.CondicaoInicial.isEmpty())
        condicoes << Partes.CondicaoInicial;
    const QString filtro = FiltroViagensHorario(P, r.Binds);
    if (!filtro.isEmpty())
        condicoes << filtro;
    if (!Partes.CondicoesFinais.isEmpty())
        condicoes << Partes.CondicoesFinais;
    // A trip with no situation row yet counts as "Normal", as Func_ViagemOk judges it. The trip's
    // description is Func_ViagemDescricao's written out on the rows joined here (none without the
    // line's company), a routine call a trip costing more than the row.
    r.Sql = QStringLiteral(R"(SELECT Linha.Id AS Linha_Id, Linha.Codigo AS Linha_Codigo, Linha.Tipo AS Linha_Tipo,
       CONCAT(OrigemLinha.Nome, ' x ', DestinoLinha.Nome) AS Linha_Descricao,
       Empresa.Codigo AS Empresa_Codigo, Empresa.Nome AS Empresa_Nome, Empresa.NomeUsual AS Empresa_NomeUsual,
       IF(EmpresaViagem.Id IS NULL, NULL,
          IF(Horario.Sentido = 'Ida', CONCAT(OrigemLinha.Nome, ' x ', DestinoLinha.Nome),
             CONCAT(DestinoLinha.Nome, ' x ', OrigemLinha.Nome))) AS Viagem_Descricao,
       IFNULL((SELECT ViagemSituacao.Situacao FROM ViagemSituacao WHERE ViagemSituacao.Viagem_Id = Viagem.Id
                ORDER BY ViagemSituacao.Id DESC LIMIT 1), 'Normal') AS Viagem_Situacao,
       Horario.Sentido AS Horario_Sentido, Viagem.Id AS Viagem_Id, Viagem.DataSaida AS Viagem_DataSaida,
       Viagem.HoraSaida AS Viagem_HoraSaida, Viagem.Tipo AS Viagem_Tipo, Viagem.Horario_Id)")
            + Partes.Colunas + QStringLiteral(R"(
  FROM Viagem FORCE INDEX (Viagem_DataSaida)
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
  )") + Partes.JuncoesAntesParadas
            + QStringLiteral(R"(
  JOIN Seccionamento AS OrigemLinha ON OrigemLinha.Id = Linha.SeccionamentoOrigem_Id
  JOIN Seccionamento AS DestinoLinha ON DestinoLinha.Id = Linha.SeccionamentoDestino_Id
  LEFT JOIN (SELECT Pessoa.Id, Pessoa.Nome, Pessoa.NomeUsual, PessoaEmpresa.Codigo
               FROM Pessoa JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id) AS Empresa
         ON Empresa.Id = Linha.Pessoa_Id
  LEFT JOIN Pessoa AS EmpresaViagem ON EmpresaViagem.Id = Linha.Pessoa_Id
  )") + Partes.JuncoesDepoisEmpresa
            + QStringLiteral("\n WHERE ") + condicoes.join(QStringLiteral("\n   AND ")) + QStringLiteral("\n ORDER BY ")
            + Partes.Ordem;
    return r;
}

TDemoPorHorario::TDemoPorHorario(TKyClientDataSet& Horario, TKyClientDataSet& Viagem)
    : m_horario(Horario), m_viagem(Viagem)
{
}

// Must run before CarregarViagens, which derives the number of own fields from this layout. The
// index starts with the three fields of FiltrarViagens' range key; the date only orders trips
// within a schedule.
void TDemoPorHorario::PrepararViagem(const std::vector<TKyCampoMemoria>& Proprios)
{
    m_camposViagem = CamposViagem;
    m_camposViagem.insert(m_camposViagem.end(), Proprios.begin(), Proprios.end());
    m_viagem.Criar(m_camposViagem);
    m_viagem.setIndexFieldNames(QStringLiteral("Linha_Codigo;Horario_Sentido;Viagem_HoraSaida;Viagem_DataSaida"));
    ExibirCamposViagem();
}

// Must run before Processar, which writes measures by their position in this list. A measure with
// no Rotulo is still a column, only hidden, so it can feed a ratio without being shown.
void TDemoPorHorario::PrepararHorario(const std::vector<TMedidaHorario>& Medidas)
{
    m_medidas = Medidas;
    m_camposHorario = CamposHorario;
    for (const TMedidaHorario& m : m_medidas)
        m_camposHorario.push_back({m.Campo, m.Tipo, 0, m.Rotulo, m.Largura, Se(m.Rotulo == nullptr, coOculto)});
    m_horario.Criar(m_camposHorario);
}

// Counts from the start of the whole trip row, as Acumular receives it. The Linha callback of
// CarregarViagens sees only the own fields, so there the first one is 0 and not 11. An unknown
// name throws.
int TDemoPorHorario::IndiceViagem(const char* Campo) const
{
    const QString nome = QString::fromLatin1(Campo);
    for (std::size_t i = 0; i < m_camposViagem.size(); ++i)
        if (nome.compare(QLatin1String(m_camposViagem[i].Nome), Qt::CaseInsensitive) == 0)
            return int(i);
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(nome));
}

void TDemoPorHorario::ExibirCamposViagem()
{
    for (const char* f : {"Viagem_HoraSaida"})
        if (Field* c = m_viagem.FindField(f))
            c->setDisplayFormat(QStringLiteral("hh:nn"));
    for (const char* f : {"Viagem_Id", "Linha_Codigo", "Horario_Id", "Horario_Sentido", "Viagem_Descricao",
                          "Viagem_HoraSaida", "Viagem_Servico"})
        if (Field* c = m_viagem.FindField(f))
            c->setVisible(false);
}

// Replaces m_viagens with the query's trips and returns how many were kept. Linha, when given,
// fills the own fields from the current record and returns false to leave the trip out; it must
// not resize the vector, or the row would no longer match the layout.
int TDemoPorHorario::CarregarViagens(SqlConnection& Conexao, const TConsultaViagens& Consulta,
                                     const TLinhaViagem& Linha)
{
    m_viagens.clear();
    auto q = KyOpenQuery(Conexao, Consulta.Sql, Consulta.Binds);
    const Field& fId = q->FieldByName("Viagem_Id");
    const Field& fLinha = q->FieldByName("Linha_Codigo");
    const Field& fDescricao = q->FieldByName("Viagem_Descricao");
    const Field& fData = q->FieldByName("Viagem_DataSaida");
    const Field& fServico = q->FieldByName("Linha_Tipo");
    const Field& fHora = q->FieldByName("Viagem_HoraSaida");
    const Field& fHorario = q->FieldByName("Horario_Id");
    const Field& fSentido = q->FieldByName("Horario_Sentido");
    const Field& fSituacao = q->FieldByName("Viagem_Situacao");
    const Field& fTipo = q->FieldByName("Viagem_Tipo");
    const std::size_t proprios = m_camposViagem.size() - vProprios;
    std::vector<Variant> linha;
    for (q->First(); !q->Eof(); q->Next()) {
        // Reset for each record: the previous values were moved out, and a field the callback
        // leaves alone must be null.
        linha.assign(proprios, Variant());
        if (Linha && !Linha(*q, linha))
            continue;
        std::vector<Variant> r;
        r.reserve(m_camposViagem.size());
        const TDateTime data = fData.AsDateTime();
        r.push_back(fId.Value());
        r.push_back(Texto(fLinha.Value(), 5));
        r.push_back(Texto(fDescricao.Value(), 65));
        r.push_back(data.isZero() ? Variant() : Variant(data.datePart()));
        r.push_back(data.isZero() ? Variant() : Variant(DiaSemanaCurto(data)));
        r.push_back(Texto(fServico.Value(), 20));
        r.push_back(fHora.IsNull() ? Variant() : Variant(fHora.AsDateTime().timePart()));
        r.push_back(fHorario.Value());
        r.push_back(Texto(fSentido.Value(), 5));
        r.push_back(Texto(fSituacao.Value(), 20));
        r.push_back(Texto(fTipo.Value(), 12));
        for (Variant& v : linha)
            r.push_back(std::move(v));
        m_viagens.push_back(std::move(r));
    }
    // The schedule key's order, whatever order the statement's query gave.
    OrdenarPorHorario(m_viagens, ChaveViagem, {vData});
    return int(m_viagens.size());
}

// Turns the loaded trips into schedule rows and totals, then fills both data sets. Sums climb
// three levels: Acumular adds each trip to doHorario, a finished schedule adds to daLinha, a
// finished line to geral. Rows are appended as groups close, so a line's total follows its
// schedules. It leaves m_viagens empty, so each run needs a fresh load.
void TDemoPorHorario::Processar(const TAcumularViagem& Acumular)
{
    const std::size_t n = m_medidas.size();
    std::vector<std::vector<Variant>> linhas;
    const auto escrever = [&](std::vector<Variant>& r, const std::vector<double>& s) {
        for (std::size_t i = 0; i < n; ++i) {
            const TMedidaHorario& m = m_medidas[i];
            double v = s[i];
            // A ratio is worked out from the sums at each level, not by adding ratios. Schedules
            // of 30/40 and 10/60 with Fator 100 give 75 and about 16.67, and their line total is
            // 40 / 100 * 100 = 40. The ratio's own slot in s is ignored, and a zero denominator
            // gives 0.
            if (m.Total == TTotalMedida::Razao) {
                const double d = m.Denominador >= 0 ? s[std::size_t(m.Denominador)] : 0;
                v = d == 0 ? 0 : s[std::size_t(m.Numerador)] / d * m.Fator;
                if (m.Corte >= 0)
                    v = double(TruncDec(m.Corte, v));
            }
            if (m.Tipo == ftInteger)
                r[hMedidas + i] = Variant(qRound64(v));
            else
                r[hMedidas + i] = Variant(v);
        }
    };
    const auto total = [&](int quebra, const char* texto, std::vector<double>& s) {
        std::vector<Variant> r(hMedidas + n);
        r[hQuebra] = quebra;
        r[hDescricao] = QString::fromUtf8(texto);
        escrever(r, s);
        // Has to follow escrever, which writes a number into each measure column.
        for (std::size_t i = 0; i < n; ++i)
            if (m_medidas[i].Total == TTotalMedida::Branco)
                r[hMedidas + i] = Variant();
        linhas.push_back(std::move(r));
    };
    std::vector<double> geral(n, 0.0), daLinha(n, 0.0), doHorario(n, 0.0);
    const int qtdLinhas = PercorrerHorarios(
        m_viagens, ChaveViagem,
        [&](std::size_t de, std::size_t ate) {
            // Trips are sorted by date within the group, so the earliest one supplies the row's
            // description, situation and type even when later trips differ.
            const std::vector<Variant>& primeira = m_viagens[de];
            std::fill(doHorario.begin(), doHorario.end(), 0.0);
            for (std::size_t i = de; i < ate; ++i)
                Acumular(m_viagens[i], doHorario);
            std::vector<Variant> r(hMedidas + n);
            r[hQuebra] = 0;
            r[hLinha] = primeira[vLinha];
            r[hDescricao] = primeira[vDescricao];
            r[hServico] = primeira[vServico];
            r[hHora] = primeira[vHora];
            r[hHorario] = primeira[vHorario];
            r[hSentido] = primeira[vSentido];
            r[hSituacao] = primeira[vSituacao];
            r[hTipo] = primeira[vTipo];
            escrever(r, doHorario);
            linhas.push_back(std::move(r));
            for (std::size_t k = 0; k < n; ++k)
                daLinha[k] += doHorario[k];
        },
        [&](std::size_t, std::size_t) {
            if (Totais)
                total(1, "Total da linha", daLinha);
            for (std::size_t k = 0; k < n; ++k)
                geral[k] += daLinha[k];
            // Cleared only after geral took the sums; otherwise the next line's total would
            // include this line.
            std::fill(daLinha.begin(), daLinha.end(), 0.0);
        });
    // With a single line the grand total would only repeat the line total.
    if (Totais && qtdLinhas > 1)
        total(2, "Total geral", geral);

    m_viagem.Criar(m_camposViagem, std::move(m_viagens));
    m_viagens.clear();
    m_viagem.setIndexFieldNames(QStringLiteral("Linha_Codigo;Horario_Sentido;Viagem_HoraSaida;Viagem_DataSaida"));
    ExibirCamposViagem();
    m_horario.Criar(m_camposHorario, std::move(linhas));
    m_horario.FieldByName("Viagem_HoraSaida").setDisplayFormat(QStringLiteral("hh:nn"));
    for (const TMedidaHorario& m : m_medidas) {
        if (m.Rotulo)
            SetFieldDisplay(m_horario, QString::fromLatin1(m.Campo), QString::fromUtf8(m.Rotulo), m.Largura,
                            QString::fromLatin1(m.Formato));
        m_horario.FieldByName(m.Campo).setVisible(m.Rotulo != nullptr);
    }
    // The filter reads the current schedule row, so the cursor is placed first.
    m_horario.First();
    FiltrarViagens();
}

// Both data sets are emptied before the query, so a failed or empty one leaves no rows of the
// previous run. When no trip is kept, even because Linha rejected them all, it throws EInformation
// and skips Processar.
void TDemoPorHorario::Executar(SqlConnection& Conexao, const TConsultaViagens& Consulta, const TLinhaViagem& Linha,
                               const TAcumularViagem& Acumular)
{
    m_viagem.EmptyDataSet();
    m_horario.EmptyDataSet();
    if (CarregarViagens(Conexao, Consulta, Linha) == 0)
        throw EInformation(QString::fromUtf8(SNenhumRegistro));
    Processar(Acumular);
}

// The range stays as set until the next call, so each move of the schedule row has to be followed
// by one. The three names must match the start of the trip index.
void TDemoPorHorario::FiltrarViagens()
{
    // No trip has an empty line code.
    FiltrarViagensHorario(m_horario, m_viagem, {"Linha_Codigo", "Horario_Sentido", "Viagem_HoraSaida"},
                          Variant(QString()));
}

// Quebra is 1 on a line total and 2 on the grand total; a schedule row, 0, keeps the default look.
TCorLinhaHorario CorLinhaHorario(int Quebra)
{
    if (Quebra == 1)
        return {.Negrito = true, .Fundo = true, .R = 192, .G = 220, .B = 192};
    if (Quebra == 2)
        return {.Negrito = true, .Fundo = true, .R = 0, .G = 128, .B = 128, .FonteBranca = true};
    return {};
}

bool TextoVermelhoHorario(const QString& Campo, const QString& Texto)
{
    return Campo.compare(QLatin1String("Viagem_Tipo"), Qt::CaseInsensitive) == 0
           && (Texto.compare(QLatin1String("Extra"), Qt::CaseInsensitive) == 0
               || Texto.compare(QLatin1String("Deslocamento"), Qt::CaseInsensitive) == 0);
}

// The situation column follows its own rule, red for Cancelada alone. Other columns fall back to
// the schedule rule, so the types Extra and Deslocamento are red for trips as well.
bool TextoVermelhoViagem(const QString& Campo, const QString& Texto)
{
    if (Campo.compare(QLatin1String("Viagem_Situacao"), Qt::CaseInsensitive) == 0)
        return Texto.compare(QLatin1String("Cancelada"), Qt::CaseInsensitive) == 0;
    return TextoVermelhoHorario(Campo, Texto);
}
