#include "RsCompositor.h"

#include "DataSet.h"
#include "DateTime.h"
#include "Exception.h"
#include "Field.h"
#include "Formats.h"
#include "FormatsPadded.h"
#include "KyStrUtils.h"
#include "SqlConnection.h"
#include "WorkAhead.h"

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The group key no row can produce, so the first row always starts every group.
const QString PrimeiraVez = QChar(27) + QStringLiteral("PRIMEIRAVEZ") + QChar(27);

bool temMacro(const QString& texto, const char* macro)
{
    // Most texts have no "&" at all, and a character scan is far cheaper than the search.
    return texto.contains(QLatin1Char('&')) && texto.contains(QLatin1String(macro), Qt::CaseInsensitive);
}

// PadRight of a text no one else holds, cut or filled in its own buffer.
QString preencher(QString texto, int tamanho)
{
    if (tamanho <= 0)
        return QString();
    if (texto.size() >= tamanho)
        texto.truncate(tamanho);
    else
        texto.resize(tamanho, QLatin1Char(' '));
    return texto;
}

// Whether the text is a line or box macro rather than a text to print.
bool temLinhaOuBox(QStringView texto)
{
    // A plain scan: the texts are a field's width, too short for the library's search to pay.
    const bool e = std::any_of(texto.begin(), texto.end(), [](QChar c) { return c == QLatin1Char('&'); });
    return e
           && (texto.contains(QLatin1String("&Linha"), Qt::CaseInsensitive)
               || texto.contains(QLatin1String("&BOX"), Qt::CaseInsensitive));
}

// A number as the reports write it: decimal comma (with or without thousands points) or point.
std::optional<Currency> lerNumero(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return Currency::parse(t);
}

// Whether lerNumero could read a number from the text: digits, signs, separators and blanks only.
bool pareceNumero(const QString& texto)
{
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '+' || u == '-' || u == '.' || u == ',' || c.isSpace()))
            return false;
    }
    return true;
}

// What a text adds to a sum: a number as the reports write it, nothing otherwise.
Currency numeroDoTexto(const QString& texto)
{
    return pareceNumero(texto) ? lerNumero(texto).value_or(Currency(0)) : Currency(0);
}

Currency numeroDe(const Variant& v)
{
    if (v.isNullOrUnassigned())
        return Currency(0);
    if (const Currency* c = v.get<Currency>())
        return *c;
    if (v.type() == Variant::Type::Int)
        return Currency(v.toInt64());
    if (v.type() == Variant::Type::Double)
        return Currency::fromDouble(v.toDouble());
    // A date's text is no number, whatever its separators: it adds nothing.
    if (v.type() == Variant::Type::DateTime)
        return Currency(0);
    // A name or a code is no number either, found without reading it as one.
    if (const QString* texto = v.get<QString>())
        return numeroDoTexto(*texto);
    return lerNumero(v.toString()).value_or(Currency(0));
}

TDateTime lerDataHora(const QString& texto)
{
    const QString t = texto.trimmed();
    if (const auto dt = TryStrToDateTime(t))
        return *dt;
    const QByteArray sql = t.toLatin1();
    if (const auto dt = TDateTime::parseSqlDateTime(std::string_view(sql.constData(), std::size_t(sql.size()))))
        return *dt;
    if (const auto d = TDateTime::parseSqlDate(std::string_view(sql.constData(), std::size_t(sql.size()))))
        return *d;
    throw EConvertError(Format(QStringLiteral("'%s' não é uma data e hora válida"), {t}));
}

// The kind letter of a line or box macro: the text after `abre` with as many characters as the
// text has after ")".
QString tipoMacro(const QString& texto, QChar abre)
{
    const int p = texto.indexOf(abre);
    const int fecha = texto.indexOf(QLatin1Char(')'));
    const int depois = fecha < 0 ? int(texto.length()) : int(texto.length()) - fecha - 1;
    return p < 0 ? QString() : texto.mid(p + 1, depois).trimmed();
}

} // namespace

TRsCompositor::TRsCompositor(const TRsLayout& layout, DataSet& rows, TextJob& job, TRsContexto contexto)
    : m_layout(layout), m_rows(rows), m_job(job), m_contexto(std::move(contexto))
{
    m_detalhe = m_layout.Banda(rbDetalhe);
    for (int b = 1; b <= 5; ++b)
        m_bandas[std::size_t(b - 1)] = m_layout.Banda(b);
    m_colunasDetalhe = std::max(1, m_layout.ColunasPorQuebra(rbDetalhe));
    MaxColunas = m_layout.MaxColunas();
    m_chave.fill(QString());
    m_chaveGrupo.fill(PrimeiraVez);
    for (std::size_t n = 0; n < 3; ++n)
        m_espaco[n] = Spaces(m_layout.Espaco[n]);
}

// The detail cells of a long run's rows formatted in blocks on up to three other cores, a few
// blocks ahead of the one being placed: a report's numbers, dates and texts are half its
// composing. A row whose block is not ready yet is composed at its row, as a cell the fast path
// cannot write always is, so the run never waits on the helpers.
class TRsCompositor::TAdiante {
public:
    // Small blocks, so that the first is soon ready and a row composed here while its block was
    // still being formatted is little work done twice.
    static constexpr int LinhasPorBloco = 512;
    static constexpr int LinhasMinimas = 2048;
    // Up to this many cells are read ahead; the rows past them compose as before.
    static constexpr std::size_t MaisCelulas = std::size_t(1) << 22;

    struct TPronta {
        std::uint32_t inicio = 0;
        std::uint32_t tamanho = 0;
        Currency numero;
        bool pronta = false;
        bool podeMacro = false;
        // Its place on the line worked out too (an element of its own style and colour, no
        // macro): its text is the block's.
        bool preparada = false;
        TextRun run;
    };

    // Whether a run of these rows gains from it: none when there is no other core.
    static int Ajudantes(int linhas, int maximo)
    {
        if (linhas < LinhasMinimas)
            return 0;
        return std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, std::clamp(maximo, 0, 3));
    }

    // Where each row keeps its cells, found before the run: the cursor stays put, so a printed
    // dataset's scroll handlers run only in the composing walk, and the helpers read only rows
    // that do not change during it.
    TAdiante(DataSet& rows, const std::vector<TDetalhe>& detalhe, const TextJob& job, int ajudantes)
        : m_detalhe(detalhe), m_ajuste(job.settings()), m_grade(job.columns()), m_aberto(job.isOpen())
    {
        const std::size_t colunas = detalhe.size();
        m_colunas = int(colunas);
        const int todas = rows.RecordCount();
        m_linhas = colunas == 0 ? 0 : int(std::min<std::size_t>(std::size_t(todas), MaisCelulas / colunas));
        // The columns the direct path may write, with their fields' places.
        for (std::size_t j = 0; j < colunas; ++j)
            if (!detalhe[j].c->textoFixo && !detalhe[j].c->extenso)
                m_rapidas.emplace_back(j, detalhe[j].c->campo->index());
        m_guardadas.resize(std::size_t(m_linhas));
        for (int r = 0; r < m_linhas; ++r) {
            KeptRow& guardada = m_guardadas[std::size_t(r)];
            // A row kept by value is the general path's.
            if (!rows.ViewKeptRow(r, guardada) || guardada.values)
                guardada = {};
        }
        const int blocos = (m_linhas + LinhasPorBloco - 1) / LinhasPorBloco;
        m_trabalho.emplace(blocos, ajudantes, 2 * ajudantes + 2, [this](int b, TBloco& bloco) { formatar(b, bloco); });
    }

    ~TAdiante()
    {
        // Blocks still being formatted stop at their next row.
        m_parar = true;
    }

    // The detail cells of row r (from 0, asked in row order), and where their texts start;
    // nullptr past the rows read ahead or while the row's block is not ready. A cell not
    // `pronta` is the general path's.
    // The job's column grid the texts were placed on.
    int Grade() const { return m_grade; }

    const TPronta* Linha(int r, const char16_t*& textos)
    {
        if (r >= m_linhas)
            return nullptr;
        const int b = r / LinhasPorBloco;
        const TBloco* bloco = m_trabalho->ready(b);
        if (!bloco || !bloco->memoria)
            return nullptr;
        textos = bloco->memoria->texto.data();
        return bloco->memoria->celulas.data() + std::size_t(r - b * LinhasPorBloco) * std::size_t(m_colunas);
    }

private:
    struct TMemoria {
        std::vector<char16_t> texto;
        std::vector<TPronta> celulas;
    };
    // The few blocks of the window take their room from those the run has gone past: a block's
    // cells are some hundred kilobytes, which the allocator would give back to the system at
    // every block and the next would fault in again page by page.
    class TReserva {
    public:
        std::unique_ptr<TMemoria> tomar()
        {
            std::lock_guard lock(m_mutex);
            if (m_livres.empty())
                return std::make_unique<TMemoria>();
            auto m = std::move(m_livres.back());
            m_livres.pop_back();
            return m;
        }
        void devolver(std::unique_ptr<TMemoria> m)
        {
            std::lock_guard lock(m_mutex);
            m_livres.push_back(std::move(m));
        }

    private:
        std::mutex m_mutex;
        std::vector<std::unique_ptr<TMemoria>> m_livres;
    };
    struct TBloco {
        TBloco() = default;
        TBloco(TBloco&& o) noexcept : reserva(o.reserva), memoria(std::move(o.memoria)) {}
        TBloco& operator=(TBloco&& o) noexcept
        {
            if (this != &o) {
                devolver();
                reserva = o.reserva;
                memoria = std::move(o.memoria);
            }
            return *this;
        }
        ~TBloco() { devolver(); }
        void devolver()
        {
            if (memoria && reserva)
                reserva->devolver(std::move(memoria));
            memoria.reset();
        }
        TReserva* reserva = nullptr;
        std::unique_ptr<TMemoria> memoria;
    };

    void formatar(int b, TBloco& bloco)
    {
        const std::size_t colunas = std::size_t(m_colunas);
        const int primeira = b * LinhasPorBloco;
        const int ultima = std::min(m_linhas, primeira + LinhasPorBloco);
        if (!bloco.memoria) {
            bloco.reserva = &m_reserva;
            bloco.memoria = m_reserva.tomar();
        }
        TMemoria& memoria = *bloco.memoria;
        memoria.celulas.assign(std::size_t(ultima - primeira) * colunas, TPronta{});
        memoria.texto.clear();
        memoria.texto.reserve(memoria.celulas.size() * 12);
        // Each block with its own decoders' memory, the first cell of a column finding its own.
        std::vector<std::uint8_t> leitores(colunas, 0);
        QString texto;
        for (int r = primeira; r < ultima && !m_parar.load(std::memory_order_relaxed); ++r) {
            const KeptRow& guardada = m_guardadas[std::size_t(r)];
            if (!guardada.cells.ends)
                continue;
            TPronta* saida = memoria.celulas.data() + std::size_t(r - primeira) * colunas;
            for (const auto& [j, campo] : m_rapidas) {
                const int lugar = guardada.place(campo);
                if (lugar < 0 || std::uint32_t(lugar) >= guardada.cells.count)
                    continue;
                SqlCell celula;
                guardada.cells.cell(std::uint32_t(lugar), celula);
                if (!celula.data)
                    continue;
                const TDetalhe& d = m_detalhe[j];
                TPronta& p = saida[j];
                p.podeMacro = true;
                if (lerCelula(*d.e, *d.c, celula, d.totaliza, leitores[j], texto, p.numero, p.podeMacro)
                    != TLeitura::Pronta)
                    continue;
                p.pronta = true;
                if (m_aberto && d.estiloFixo && d.corFixa && !(p.podeMacro && temLinhaOuBox(texto))) {
                    const TRsElemento& e = *d.e;
                    const auto [coluna, alinhamento] = e.Centralizado
                                                           ? std::pair{e.Coluna + e.SizeCampo / 2, TextAlign::Center}
                                                       : e.Direita ? std::pair{e.Coluna + e.SizeCampo, TextAlign::Right}
                                                                   : std::pair{e.Coluna, TextAlign::Left};
                    p.preparada = TextJob::prepare(m_ajuste, m_grade, coluna, texto, d.c->estilo, d.c->corPropria,
                                                   alinhamento, p.run);
                    p.run.text = {};
                }
                p.inicio = std::uint32_t(memoria.texto.size());
                p.tamanho = std::uint32_t(texto.size());
                const auto* c = reinterpret_cast<const char16_t*>(texto.constData());
                memoria.texto.insert(memoria.texto.end(), c, c + texto.size());
            }
        }
    }

    const std::vector<TDetalhe>& m_detalhe;
    const TextJobSettings m_ajuste;
    const int m_grade;
    const bool m_aberto;
    int m_colunas = 0;
    int m_linhas = 0;
    std::vector<std::pair<std::size_t, int>> m_rapidas;
    std::vector<KeptRow> m_guardadas;
    std::atomic<bool> m_parar{false};
    TReserva m_reserva;
    // Last, so that its helpers stop before what they read goes.
    std::optional<WorkAhead<TBloco>> m_trabalho;
};

void TRsCompositor::AbrirTrabalho()
{
    TextJobSettings s;
    s.linesPerInch = m_layout.LPP == 6 ? 6 : 8;
    s.lines = m_layout.TotalLinhas;
    s.formColumns = m_layout.ColunasFormulario();
    s.columns = std::max(1, MaxColunas);
    // The pack's default pitch: the highest pitch code any band prints in.
    int maior = 0;
    for (int b = 1; b <= 5; ++b)
        maior = std::max(maior, m_layout.FontePorQuebra(b));
    s.defaultCpi = RsCpiDaFonte(maior) != 0 ? RsCpiDaFonte(maior) : 10;
    s.title = m_layout.Titulo;
    // The stored reports reach their text printers without accents.
    s.printerAccents = false;
    m_job.setClock(m_contexto.Momento);
    m_job.onNewPage = [this](int pagina) { ImprimirCabecalho(pagina); };
    m_job.open(s);
}

void TRsCompositor::prepararCampos()
{
    const QStringList nomes = m_rows.FieldNames();
    const QString lista = nomes.join(QLatin1String("\r\n"));
    m_campos.assign(m_layout.Elementos.size(), TCamposElemento{});
    for (std::size_t i = 0; i < m_layout.Elementos.size(); ++i) {
        const TRsElemento& e = m_layout.Elementos[i];
        TCamposElemento& c = m_campos[i];
        c.campo = e.NomeCampo.isEmpty() ? nullptr : m_rows.FindField(e.NomeCampo);
        // The other bands print a field whose name appears anywhere in the rows' field list.
        c.naLista = !e.NomeCampo.isEmpty() && lista.contains(e.NomeCampo);
        c.cor = m_rows.FindField(e.NomeCampo + QLatin1String("$Cor"));
        c.negrito = m_rows.FindField(e.NomeCampo + QLatin1String("$Negrito"));
        c.italico = m_rows.FindField(e.NomeCampo + QLatin1String("$Italico"));
        c.estilo = Estilo(m_layout.FontePorQuebra(e.Quebra), e.Negrito, e.Italico);
        c.corPropria = e.Cor ? RsCorLegada(*e.Cor) : QColor();
        c.rotulo = e.EhLabel();
        // A date field's text is formatted, never its cell's.
        c.textoDaCelula = c.campo && !isDateTimeType(c.campo->DataType());
        c.soma = e.Contar == QLatin1String("S") || e.Contar == QLatin1String("M");
        const QString& m = e.MascCampo;
        c.extenso = m.contains(QLatin1String("<<Extenso>>"));
        c.mascaraData = m.contains(QLatin1Char(':')) || m.contains(QLatin1Char('/'));
        c.mascaraComE = m.contains(QLatin1Char('&'));
        const qsizetype secao = m.indexOf(QLatin1Char(';'));
        c.larguraNumero = int(secao < 0 ? m.length() : secao);
        if (c.mascaraData && !c.extenso)
            c.dataSimples = PlainDateMask::of(m);
        if (!c.mascaraData && !c.extenso && !m.isEmpty()) {
            try {
                c.picture.emplace(m);
            } catch (const std::exception&) {
                // Left to each cell, which then prints the field's own text.
            }
        }
        if (!c.rotulo && !c.campo) {
            c.textoFixo = QStringLiteral("*ERRO*");
        } else if (c.rotulo) {
            const QString& simples = e.TituloCampo;
            QString texto = temLinhaOuBox(simples) ? simples : PadRight(simples, e.SizeCampo);
            if (!m.isEmpty()) {
                try {
                    texto = FormatarValor(m, simples, e.SizeCampo);
                } catch (const std::exception&) {
                    texto = simples;
                }
            }
            c.textoFixo = texto;
        }
        if (c.textoFixo)
            c.macroFixo = temLinhaOuBox(*c.textoFixo);
    }
}

const TRsCompositor::TCamposElemento& TRsCompositor::campos(const TRsElemento& e) const
{
    return m_campos[std::size_t(&e - m_layout.Elementos.data())];
}

bool TRsCompositor::Compor(const std::function<bool(int row)>& continuar)
{
    prepararCampos();
    m_linhaDetalhe.clear();
    for (const TRsElemento* e : m_detalhe) {
        if (!e->Imprimir)
            continue;
        const TCamposElemento& c = campos(*e);
        m_linhaDetalhe.push_back({e, &c, e->Totalizar >= 1 && e->Totalizar <= 10,
                                  MaxColunas * e->SizeCampo / m_colunasDetalhe,
                                  !c.negrito && !c.italico && e->Quebra == rbDetalhe, !c.cor});
    }
    const auto& q = m_layout.Quebra;
    TemQuebra[0] = !q[0].isEmpty() || !q[1].isEmpty() || !q[2].isEmpty() || !q[3].isEmpty();
    TemQuebra[1] = !q[4].isEmpty() || !q[5].isEmpty();
    TemQuebra[2] = !q[6].isEmpty() || !q[7].isEmpty();
    TemTotal = false;
    PrimeiraQuebra = true;
    m_titulosNoTopo = !TemQuebra[0] && !TemQuebra[1] && !TemQuebra[2] && !m_layout.Documento;
    if (m_titulosNoTopo)
        TitulosColunas();

    m_registros = m_rows.RecordCount();
    m_registro = 0;
    std::optional<TAdiante> adiante;
    if (const int ajudantes = TAdiante::Ajudantes(m_registros, NucleosAdiante);
        ajudantes > 0 && !m_linhaDetalhe.empty())
        adiante.emplace(m_rows, m_linhaDetalhe, m_job, ajudantes);
    m_adiante = adiante ? &*adiante : nullptr;
    const auto sem = qScopeGuard([this] { m_adiante = nullptr; });
    m_rows.First();
    while (!m_rows.Eof()) {
        ++m_registro;
        if (continuar && !continuar(m_registro))
            return false;
        MontarChaves();
        VerificarQuebras();
        if (m_layout.TotalLinhas - m_layout.LinDetalhe - 4 < linha) {
            NovaPagina();
            if (m_titulosNoTopo)
                TitulosColunas();
            else
                ++linha;
            RepetirQuebras();
        }
        ImprimirDetalhe();
        m_rows.Next();
    }
    if (m_registros == 0)
        return true;
    // Past the last row: a break that ends the report opens no further page.
    m_registro = m_registros + 1;
    if (TemQuebra[2] && TemTotal)
        SubTotal3();
    if (TemQuebra[1] && TemTotal)
        SubTotal2();
    if (TemQuebra[0] && TemTotal)
        SubTotal1();
    if (TemTotal)
        TotalGeral();
    if (!m_layout.NewPage[0] && m_layout.ImpRodape[3])
        ImprimirRodape();
    return true;
}

// ---- Keys and breaks ----

QString TRsCompositor::TextoQuebra(std::size_t i)
{
    // Found once, at the first row that needs it: a name that is no column still stops the run
    // there with the data layer's error.
    Field*& campo = m_camposQuebra[i];
    if (!campo)
        campo = &m_rows.FieldByName(m_layout.Quebra[i]);
    return campo->AsString();
}

void TRsCompositor::MontarChaves()
{
    const auto& q = m_layout.Quebra;
    // Rows of one group share their break fields' cells: the keys stand as they are.
    bool celulas = true;
    bool iguais = m_celulasValidas;
    std::array<SqlCell, 8> lidas;
    for (std::size_t i = 0; i < q.size() && celulas; ++i) {
        if (q[i].isEmpty())
            continue;
        Field*& campo = m_camposQuebra[i];
        if (!campo)
            campo = &m_rows.FieldByName(q[i]);
        celulas = m_rows.fieldCell(*campo, lidas[i]);
        if (celulas && iguais) {
            const QByteArray& antes = m_celulasQuebra[i];
            const SqlCell& c = lidas[i];
            iguais = (c.data == nullptr) == antes.isNull() && qsizetype(c.length) == antes.size()
                     && (c.length == 0 || std::memcmp(c.data, antes.constData(), c.length) == 0);
        }
    }
    if (celulas && iguais)
        return;
    m_celulasValidas = celulas;
    if (celulas)
        for (std::size_t i = 0; i < q.size(); ++i)
            if (!q[i].isEmpty())
                m_celulasQuebra[i] =
                    lidas[i].data ? QByteArray(lidas[i].data, qsizetype(lidas[i].length)) : QByteArray();
    const auto chave = [&](int de, int ate, const QString& espaco, bool primeiroSemEspaco) {
        QString k;
        for (int i = de; i <= ate; ++i) {
            if (q[std::size_t(i)].isEmpty())
                continue;
            if (i == de && primeiroSemEspaco) {
                k = TextoQuebra(std::size_t(i));
            } else {
                k += espaco;
                k += TextoQuebra(std::size_t(i));
            }
        }
        return k.isEmpty() ? PrimeiraVez : k;
    };
    m_chave[0] = chave(0, 3, m_espaco[0], true);
    m_chave[1] = chave(4, 5, m_espaco[1], false);
    m_chave[2] = chave(6, 7, m_espaco[2], false);
}

void TRsCompositor::VerificarQuebras()
{
    if (m_chave[0] != m_chaveGrupo[0]) {
        if (TemQuebra[2]) {
            if (TemTotal)
                SubTotal3();
            RodapeQuebra3();
        }
        if (TemQuebra[1]) {
            if (TemTotal)
                SubTotal2();
            RodapeQuebra2();
        }
        if (TemQuebra[0]) {
            if (TemTotal)
                SubTotal1();
            RodapeQuebra1();
        }
        if (TemQuebra[0])
            CabecalhoQuebra1();
        if (TemQuebra[1])
            CabecalhoQuebra2();
        if (TemQuebra[2])
            CabecalhoQuebra3();
    }
    if (m_chave[1] != m_chaveGrupo[1]) {
        if (TemQuebra[2]) {
            if (TemTotal)
                SubTotal3();
            RodapeQuebra3();
        }
        if (TemQuebra[1] && TemTotal) {
            SubTotal2();
            RodapeQuebra2();
        }
        if (TemQuebra[1])
            CabecalhoQuebra2();
        if (TemQuebra[2])
            CabecalhoQuebra3();
    }
    if (m_chave[2] != m_chaveGrupo[2]) {
        if (TemQuebra[2] && TemTotal) {
            SubTotal3();
            RodapeQuebra3();
        }
        if (TemQuebra[2])
            CabecalhoQuebra3();
    }
    PrimeiraQuebra = false;
}

// ---- Break headers ----

void TRsCompositor::CabecalhoQuebra1()
{
    CabecalhoQuebra(1);
}
void TRsCompositor::CabecalhoQuebra2()
{
    CabecalhoQuebra(2);
}
void TRsCompositor::CabecalhoQuebra3()
{
    CabecalhoQuebra(3);
}

void TRsCompositor::CabecalhoQuebra(int nivel)
{
    const std::size_t n = std::size_t(nivel - 1);
    if (nivel == 2) {
        const std::size_t campo = !m_layout.Quebra[5].isEmpty() ? 5 : 4;
        if (m_layout.Quebra[campo].isEmpty() || TextoQuebra(campo).isEmpty()) {
            // Nothing to head the group with. The group still begins here, so its next rows do
            // not take it for a new group.
            --linha;
            m_chaveGrupo[n] = m_chave[n];
            return;
        }
    }
    if (linha >= m_layout.TotalLinhas - 8) {
        NovaPagina();
        RepetirQuebras(nivel);
    }
    ImprimirQuebra(nivel);
    m_chaveGrupo[n] = m_chave[n];
    if (m_layout.TituloColunaQuebra[n])
        TitulosColunas();
}

void TRsCompositor::RepetirQuebras(int abaixoDe)
{
    for (int nivel = 1; nivel <= 3 && nivel < abaixoDe; ++nivel)
        if (m_layout.RepeteQuebraPagina[std::size_t(nivel - 1)])
            CabecalhoQuebra(nivel);
}

// ---- Totals ----

void TRsCompositor::Acumular(int slot, const Variant& campo, bool soma)
{
    Acumular(slot, soma ? numeroDe(campo) : Currency(0), soma);
}

void TRsCompositor::Acumular(int slot, Currency valor, bool soma)
{
    if (slot < 1 || slot > 10)
        return;
    const std::size_t s = std::size_t(slot - 1);
    if (soma)
        for (auto& escopo : SomaTotal)
            escopo[s] = escopo[s] + valor;
    for (auto& escopo : QuantTotal)
        ++escopo[s];
    TemTotal = true;
}

void TRsCompositor::SubTotal1()
{
    SubTotal(1);
}
void TRsCompositor::SubTotal2()
{
    SubTotal(2);
}
void TRsCompositor::SubTotal3()
{
    SubTotal(3);
}

void TRsCompositor::SubTotal(int nivel)
{
    const std::size_t n = std::size_t(nivel - 1);
    if (PrimeiraQuebra) {
        m_chaveGrupo[n] = m_chave[n];
        return;
    }
    if (m_layout.TotalLinhas - m_layout.LinDetalhe - 3 < linha)
        NovaPagina();
    LinhaSeparadora(QLatin1Char('-'));
    ++linha;
    m_job.print(linha, 1, Spaces(4 * (nivel - 1)) + QStringLiteral("Sub-Total"));
    ImprimirTotais(nivel, false);
    linha += m_layout.LinDetalhe + (nivel == 1 ? 0 : 1);

    // No page is opened past the last row, where the report ends.
    const bool haMaisLinhas = m_registro <= m_registros;
    if (nivel == 1) {
        if (m_layout.NewPage[0]) {
            if (!m_layout.ImpRodape[0])
                ImprimirRodape();
            if (haMaisLinhas && m_registro != RecCabecalho && m_registro != 1) {
                NovaPagina();
                RecCabecalho = m_registro;
            }
        }
    } else if (m_layout.NewPage[n] && haMaisLinhas) {
        NovaPagina();
    }
    SomaTotal[n].fill(Currency(0));
    QuantTotal[n].fill(0);
    m_chaveGrupo[n] = m_chave[n];
}

void TRsCompositor::ImprimirTotais(int escopo, bool negrito)
{
    const std::size_t e = std::size_t(escopo - 1);
    const int cpi = RsCpiDaFonte(m_layout.Fonte);
    if (cpi == 0)
        return;
    TextJobStyle estilo;
    estilo.hasPitch = true;
    estilo.cpi = cpi;
    estilo.bold = negrito;
    for (const TRsElemento* el : m_detalhe) {
        if (!el->Imprimir || el->Totalizar < 1 || el->Totalizar > 10)
            continue;
        const std::size_t s = std::size_t(el->Totalizar - 1);
        const std::int64_t quant = QuantTotal[e][s];
        QString numero;
        QString sufixo;
        if (el->Contar == QLatin1String("C")) {
            numero = QString::number(quant);
            sufixo = QStringLiteral(" Itens");
        } else if (el->Contar == QLatin1String("M")) {
            numero = CurrToStr(quant == 0 ? Currency(0) : SomaTotal[e][s] / quant);
            sufixo = QStringLiteral(" Média");
        } else {
            numero = CurrToStr(SomaTotal[e][s]);
        }
        QString texto = numero;
        if (!el->MascCampo.isEmpty()) {
            try {
                texto = FormatarValor(el->MascCampo, numero, el->SizeCampo);
            } catch (const std::exception&) {
                texto = numero;
            }
        }
        m_job.print(linha + el->Linha, el->Coluna, texto + sufixo, estilo, el->Cor ? RsCorLegada(*el->Cor) : QColor());
    }
}

void TRsCompositor::TotalGeral()
{
    if (m_layout.NewPage[0] || !m_layout.Cabecalho)
        return;
    if (m_layout.TotalLinhas - m_layout.LinDetalhe - 3 < linha)
        NovaPagina();
    ++linha;
    LinhaSeparadora(QLatin1Char('-'));
    ++linha;
    TextJobStyle negrito;
    negrito.bold = true;
    m_job.print(linha, 1, QStringLiteral("Total Geral"), negrito);
    ImprimirTotais(4, true);
    linha += m_layout.LinDetalhe;
    SomaTotal[3].fill(Currency(0));
    QuantTotal[3].fill(0);
}

// ---- Footers ----

void TRsCompositor::ImprimirRodape()
{
    if (linha >= m_layout.TotalLinhas - m_layout.LinRodape)
        NovaPagina();
    LinhaSeparadora(QLatin1Char('-'));
    ++linha;
    ImprimirQuebra(rbRodape);
}

void TRsCompositor::RodapeQuebra1()
{
    RodapeQuebra(1);
}
void TRsCompositor::RodapeQuebra2()
{
    RodapeQuebra(2);
}
void TRsCompositor::RodapeQuebra3()
{
    RodapeQuebra(3);
}

void TRsCompositor::RodapeQuebra(int nivel)
{
    if (PrimeiraQuebra || !m_layout.ImpRodape[std::size_t(nivel - 1)])
        return;
    // The footer shows the values of the group that ended: its last row.
    m_rows.Prior();
    ImprimirRodape();
    m_rows.Next();
}

// ---- Column titles and page header ----

void TRsCompositor::TitulosColunas()
{
    LinhaSeparadora(QLatin1Char('-'));
    ++linha;
    const TextJobStyle estilo = Estilo(m_layout.FontePorQuebra(rbDetalhe), false, false);
    for (const TRsElemento* e : m_detalhe) {
        if (linha > m_layout.TotalLinhas - 5)
            NovaPagina();
        if (e->Imprimir && !temMacro(e->TituloCampo, "&BOX") && !temMacro(e->TituloCampo, "&Linha"))
            m_job.print(linha, e->Coluna, e->TituloCampo, estilo);
    }
    ++linha;
    LinhaSeparadora(QLatin1Char('-'));
    ++linha;
}

void TRsCompositor::ImprimirCabecalho(int pagina)
{
    const int L = m_layout.QtdLinhas;
    linha = L;
    if (!m_layout.Cabecalho) {
        ++linha;
        return;
    }
    TextJobStyle negrito;
    negrito.bold = true;
    TextJobStyle titulo = negrito;
    titulo.expanded = true;
    const QString igual = ReplicateChar(QLatin1Char('='), MaxColunas);
    m_job.print(L + 1, 1, igual);
    m_job.print(L + 2, 1, m_layout.Titulo, titulo, {}, TextAlign::Center);
    m_job.print(L + 2, MaxColunas, m_contexto.EmpresaNome, negrito, {}, TextAlign::Right);
    m_job.print(L + 3, 1, QString::number(m_layout.Codigo) + QStringLiteral(" - ") + m_layout.SubTitulo, negrito);
    m_job.print(L + 3, MaxColunas,
                QStringLiteral("Pág.:") + FormatarValor(QStringLiteral("##0000"), QString::number(pagina), 0), {}, {},
                TextAlign::Right);
    m_job.print(L + 4, 1, m_contexto.SistemaNome);
    m_job.print(L + 4, MaxColunas, m_contexto.Momento.toString(QStringLiteral("dd/MM/yyyy hh:mm")), {}, {},
                TextAlign::Right);
    m_job.print(L + 5, 1, igual);
    linha = L + 6;
}

void TRsCompositor::LinhaSeparadora(QChar c)
{
    m_job.print(linha, 1, ReplicateChar(c, MaxColunas));
}

void TRsCompositor::NovaPagina()
{
    m_job.newPage();
}

// ---- Bands ----

TextJobStyle TRsCompositor::Estilo(int fonte, bool negrito, bool italico) const
{
    TextJobStyle s;
    s.bold = negrito;
    s.italic = italico;
    const int cpi = RsCpiDaFonte(fonte);
    s.hasPitch = cpi != 0;
    s.cpi = cpi != 0 ? cpi : 10;
    return s;
}

TextJobStyle TRsCompositor::EstiloElemento(const TRsElemento& e, int banda) const
{
    const TCamposElemento& c = campos(e);
    if (!c.negrito && !c.italico && banda == e.Quebra)
        return c.estilo;
    const auto ligado = [](const Field* f, bool proprio) {
        return f ? f->AsString().trimmed() == QLatin1String("1") : proprio;
    };
    return Estilo(m_layout.FontePorQuebra(banda), ligado(c.negrito, e.Negrito), ligado(c.italico, e.Italico));
}

QColor TRsCompositor::CorElemento(const TRsElemento& e) const
{
    const TCamposElemento& c = campos(e);
    if (c.cor)
        return RsCorLegada(c.cor->AsString());
    return c.corPropria;
}

void TRsCompositor::ImprimirAlinhado(const TRsElemento& e, int banda, int linhaElemento, int coluna, QStringView texto,
                                     const QColor& cor)
{
    const TextJobStyle estilo = EstiloElemento(e, banda);
    if (e.Centralizado)
        m_job.print(linhaElemento, coluna + e.SizeCampo / 2, texto, estilo, cor, TextAlign::Center);
    else if (e.Direita)
        m_job.print(linhaElemento, coluna + e.SizeCampo, texto, estilo, cor, TextAlign::Right);
    else
        m_job.print(linhaElemento, coluna, texto, estilo, cor);
}

void TRsCompositor::Macro(const QString& texto, const TRsElemento& e, int banda, int linhaElemento, int coluna,
                          int largura, const QColor& cor)
{
    const QString t = texto.trimmed();
    if (temMacro(t, "&Linha")) {
        const QChar c = tipoMacro(t, QLatin1Char('(')).compare(QLatin1String("T"), Qt::CaseInsensitive) == 0
                            ? QLatin1Char('=')
                            : QLatin1Char('-');
        int tamanho = e.SizeCampo;
        int inicio = coluna;
        if (e.SizeCampo == 999) {
            // Up to the right margin.
            tamanho = MaxColunas - coluna + 1;
            inicio = coluna - 1;
        }
        m_job.print(linhaElemento, std::max(1, inicio), ReplicateChar(c, tamanho), {}, cor);
        return;
    }
    int altura = 0;
    bool ok = false;
    if (banda == rbDetalhe) {
        const int abre = t.indexOf(QLatin1Char('('));
        const int virgula = t.indexOf(QLatin1Char(','));
        if (abre >= 0 && virgula > abre)
            altura = t.mid(abre + 1, virgula - abre - 1).trimmed().toInt(&ok);
    } else {
        altura = OnlyDigits(t).toInt(&ok);
    }
    if (!ok)
        altura = 5;
    const bool duplo = tipoMacro(t, QLatin1Char(',')).compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    m_job.box(linhaElemento, coluna, coluna + largura, linhaElemento + altura - 1, duplo);
}

void TRsCompositor::ImprimirDetalhe()
{
    const char16_t* textos = nullptr;
    const TAdiante::TPronta* prontas = m_adiante ? m_adiante->Linha(m_registro - 1, textos) : nullptr;
    const bool preparadas = prontas && m_job.columns() == m_adiante->Grade();
    for (std::size_t j = 0; j < m_linhaDetalhe.size(); ++j) {
        const TDetalhe& d = m_linhaDetalhe[j];
        const TRsElemento* e = d.e;
        const TCamposElemento& c = *d.c;
        const QColor cor = d.corFixa ? c.corPropria : CorElemento(*e);
        const int linhaElemento = linha + e->Linha;
        const int largura = d.largura;
        const bool totaliza = d.totaliza;
        // Most cells are read once from the fetched row, straight into the reused text, or were
        // formatted ahead.
        Currency numero;
        bool podeMacro = true;
        QStringView vista;
        const TAdiante::TPronta* pronta = prontas && prontas[j].pronta ? &prontas[j] : nullptr;
        if (pronta) {
            vista = QStringView(textos + pronta->inicio, qsizetype(pronta->tamanho));
            numero = pronta->numero;
            podeMacro = pronta->podeMacro;
            if (preparadas && pronta->preparada) {
                TextRun run = pronta->run;
                run.text = vista;
                m_job.place(linhaElemento, run);
                if (totaliza)
                    Acumular(e->Totalizar, numero, c.soma);
                continue;
            }
        }
        if (pronta || (!c.textoFixo && celulaDireta(*e, c, totaliza, numero, podeMacro))) {
            if (!pronta)
                vista = m_texto;
            if (podeMacro && temLinhaOuBox(vista)) {
                Macro(vista.toString(), *e, rbDetalhe, linhaElemento, e->Coluna, largura, cor);
            } else if (d.estiloFixo) {
                if (e->Centralizado)
                    m_job.print(linhaElemento, e->Coluna + e->SizeCampo / 2, vista, c.estilo, cor, TextAlign::Center);
                else if (e->Direita)
                    m_job.print(linhaElemento, e->Coluna + e->SizeCampo, vista, c.estilo, cor, TextAlign::Right);
                else
                    m_job.print(linhaElemento, e->Coluna, vista, c.estilo, cor);
            } else {
                ImprimirAlinhado(*e, rbDetalhe, linhaElemento, e->Coluna, vista, cor);
            }
            if (totaliza)
                Acumular(e->Totalizar, numero, c.soma);
            continue;
        }
        QString texto;
        bool macro = false;
        // The row's value, read once for the text and the totals, and only when either needs it.
        Variant valor;
        if (c.textoFixo) {
            texto = *c.textoFixo;
            macro = c.macroFixo;
            if (c.campo && totaliza) {
                try {
                    valor = c.campo->Value();
                } catch (const std::exception&) {
                    texto = QStringLiteral("*ERRO*");
                    macro = false;
                }
            }
        } else {
            try {
                if (!e->MascCampo.isEmpty()) {
                    // The mask formats the value itself; a null value prints its empty text.
                    valor = c.campo->Value();
                    if (!valor.isNullOrUnassigned()) {
                        try {
                            texto = formatarMascara(*e, c, valor);
                        } catch (const std::exception&) {
                            texto = c.campo->AsString();
                        }
                    }
                    macro = temLinhaOuBox(texto);
                } else {
                    if (totaliza)
                        valor = c.campo->Value();
                    texto = c.campo->AsString();
                    // Padding adds no macro to a text that has none.
                    macro = temLinhaOuBox(texto);
                    if (!macro)
                        texto = preencher(std::move(texto), e->SizeCampo);
                }
            } catch (const std::exception&) {
                texto = QStringLiteral("*ERRO*");
                macro = false;
            }
        }
        if (macro)
            Macro(texto, *e, rbDetalhe, linhaElemento, e->Coluna, largura, cor);
        else
            ImprimirAlinhado(*e, rbDetalhe, linhaElemento, e->Coluna, std::move(texto), cor);
        if (totaliza)
            Acumular(e->Totalizar, valor, c.soma);
    }
    linha += m_layout.LinDetalhe;
}

bool TRsCompositor::celulaDireta(const TRsElemento& e, const TCamposElemento& c, bool totaliza, Currency& numero,
                                 bool& podeMacro)
{
    SqlCell celula;
    if (c.extenso || !m_rows.fieldCell(*c.campo, celula) || !celula.data)
        return false;
    switch (lerCelula(e, c, celula, totaliza, c.leitor, m_texto, numero, podeMacro)) {
    case TLeitura::Geral: return false;
    case TLeitura::Pronta: return true;
    case TLeitura::Erro: break;
    }
    m_texto = c.campo->AsString();
    podeMacro = true;
    return true;
}

TRsCompositor::TLeitura TRsCompositor::lerCelula(const TRsElemento& e, const TCamposElemento& c, const SqlCell& celula,
                                                 bool totaliza, std::uint8_t& leitor, QString& texto, Currency& numero,
                                                 bool& podeMacro)
{
    // The value's text and its part of the sums as the general path gives them, for the cells
    // whose type says what they hold: a whole number, an amount, a date or a text. A null or any
    // other cell, and the amounts in words, take the general path.
    if (c.extenso || !celula.data)
        return TLeitura::Geral;
    const QString& mascara = e.MascCampo;
    if (c.dataSimples && celula.column->fieldType == ftDate) {
        // A date column's "YYYY-MM-DD" written by the mask read once, without the day number in
        // between; a zero or impossible date takes the general path, which makes it null.
        const char* t = celula.data;
        const auto digito = [t](int i) { return t[i] >= '0' && t[i] <= '9'; };
        if (celula.length < 10 || t[4] != '-' || t[7] != '-' || !digito(0) || !digito(1) || !digito(2) || !digito(3)
            || !digito(5) || !digito(6) || !digito(8) || !digito(9))
            return TLeitura::Geral;
        TDateTime::Parts p;
        p.year = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
        p.month = (t[5] - '0') * 10 + (t[6] - '0');
        p.day = (t[8] - '0') * 10 + (t[9] - '0');
        if (!QDate::isValid(p.year, p.month, p.day))
            return TLeitura::Geral;
        texto.resize(0);
        c.dataSimples->append(texto, p);
        numero = Currency(0);
        podeMacro = c.mascaraComE;
        return TLeitura::Pronta;
    }
    std::int64_t inteiro = 0;
    TDateTime data;
    enum class Tipo { Numero, Data, Texto } tipo = Tipo::Numero;
    // The decoders take the cells of column types of their own: the one that read the column's
    // last cell is tried first.
    const auto ler = [&](std::uint8_t qual) {
        switch (qual) {
        case 1:
            if (!decodeSqlInt64(celula, inteiro))
                return false;
            numero = Currency(inteiro);
            tipo = Tipo::Numero;
            return true;
        case 2:
            if (!decodeSqlCurrency(celula, numero))
                return false;
            tipo = Tipo::Numero;
            return true;
        case 3:
            if (!decodeSqlDateTime(celula, data))
                return false;
            // A date adds nothing to a sum.
            numero = Currency(0);
            tipo = Tipo::Data;
            return true;
        default:
            if (!c.textoDaCelula || !decodeSqlString(celula, texto))
                return false;
            tipo = Tipo::Texto;
            // No "&" among the cell's bytes, none in its text (no UTF-8 sequence holds one).
            podeMacro = std::memchr(celula.data, '&', celula.length) != nullptr;
            return true;
        }
    };
    if (leitor == 0 || !ler(leitor)) {
        std::uint8_t qual = 1;
        while (qual <= 4 && !ler(qual))
            ++qual;
        if (qual > 4)
            return TLeitura::Geral;
        leitor = qual;
    }
    if (mascara.isEmpty()) {
        // A number's or a date's text is the field's own formatting.
        if (tipo != Tipo::Texto)
            return TLeitura::Geral;
        if (totaliza && c.soma)
            numero = numeroDoTexto(texto);
        // Padding adds no macro to a text that has none.
        if (!podeMacro || !temLinhaOuBox(texto)) {
            if (e.SizeCampo <= 0)
                texto.resize(0);
            else
                texto.resize(e.SizeCampo, QLatin1Char(' '));
        }
        return TLeitura::Pronta;
    }
    // A number's or a date's text holds no "&" its mask does not.
    podeMacro = c.mascaraComE;
    texto.resize(0);
    try {
        if (tipo == Tipo::Numero && !c.mascaraData)
            if (c.picture)
                c.picture->append(texto, numero, c.larguraNumero);
            else
                AppendCurrPadded(texto, mascara, numero, c.larguraNumero);
        else if (tipo == Tipo::Data && c.mascaraData)
            AppendDateTime(texto, mascara, data);
        else
            return TLeitura::Geral;
    } catch (const std::exception&) {
        return TLeitura::Erro;
    }
    return TLeitura::Pronta;
}

void TRsCompositor::ImprimirQuebra(int banda)
{
    const auto& elementos = m_bandas[std::size_t(banda - 1)];
    const int linhas = m_layout.LinhasBanda(banda);
    if (elementos.empty() || linhas <= 0)
        return;
    const int colunas = std::max(1, m_layout.ColunasPorQuebra(banda));
    for (const TRsElemento* e : elementos) {
        if (!e->Imprimir)
            continue;
        const TCamposElemento& c = campos(*e);
        const QColor cor = CorElemento(*e);
        const int linhaElemento = linha + e->Linha;
        const int coluna = MaxColunas * e->Coluna / colunas;
        const int largura = MaxColunas * e->SizeCampo / colunas;
        QString texto;
        try {
            QString valor = e->TituloCampo;
            if (c.naLista) {
                if (!c.campo)
                    throw EDatabaseError(Format(QStringLiteral("Campo '%s' não encontrado"), {e->NomeCampo}));
                valor = c.campo->AsString();
            }
            texto = valor;
            if (!e->MascCampo.isEmpty()) {
                try {
                    texto = FormatarValor(e->MascCampo, valor, e->SizeCampo);
                } catch (const std::exception&) {
                    texto = valor;
                }
            }
        } catch (const std::exception&) {
            texto = QStringLiteral("*ERRO*");
        }
        if (temLinhaOuBox(texto))
            Macro(texto, *e, banda, linhaElemento, coluna, largura, cor);
        else
            ImprimirAlinhado(*e, banda, linhaElemento, coluna, std::move(texto), cor);
    }
    linha += linhas;
}

// ---- Values ----

QString TRsCompositor::formatarMascara(const TRsElemento& e, const TCamposElemento& c, const Variant& valor)
{
    // FormatarValor for a value, with the mask's kind read once per run.
    if (!c.extenso) {
        if (c.mascaraData && valor.type() == Variant::Type::DateTime)
            return FormatDateTime(e.MascCampo, valor.toDateTime());
        if (!c.mascaraData && valor.isNumeric()) {
            const Currency numero = valor.type() == Variant::Type::Currency ? *valor.get<Currency>()
                                    : valor.type() == Variant::Type::Int    ? Currency(valor.toInt64())
                                                                            : Currency::fromDouble(valor.toDouble());
            return FormatCurrPadded(e.MascCampo, numero, c.larguraNumero);
        }
    }
    return FormatarValor(e.MascCampo, valor.toString(), e.SizeCampo);
}

QString TRsCompositor::FormatarValor(const QString& mascara, const Variant& valor, int tamanho)
{
    // Numbers and dates go to their formats without passing through a text.
    const bool data = valor.type() == Variant::Type::DateTime;
    if (!mascara.contains(QLatin1String("<<Extenso>>"))) {
        const bool mascaraData = mascara.contains(QLatin1Char(':')) || mascara.contains(QLatin1Char('/'));
        if (mascaraData && data)
            return FormatDateTime(mascara, valor.toDateTime());
        if (!mascaraData && valor.isNumeric()) {
            const Currency numero = valor.type() == Variant::Type::Currency ? *valor.get<Currency>()
                                    : valor.type() == Variant::Type::Int    ? Currency(valor.toInt64())
                                                                            : Currency::fromDouble(valor.toDouble());
            const QString texto = FormatCurr(mascara, numero);
            const qsizetype secao = mascara.indexOf(QLatin1Char(';'));
            const int largura = int(secao < 0 ? mascara.length() : secao);
            return texto.length() < largura ? PadLeft(texto, largura) : texto;
        }
    }
    return FormatarValor(mascara, valor.toString(), tamanho);
}

QString TRsCompositor::FormatarValor(const QString& mascara, const QString& valor, int tamanho)
{
    if (mascara.contains(QLatin1String("<<Extenso>>"))) {
        const Currency numero = lerNumero(valor).value_or(Currency(0));
        const QString palavras = Extenso(numero, QStringLiteral("Real"), QStringLiteral("Reais"));
        if (tamanho <= 0)
            return palavras;
        return PadRight(palavras, tamanho, mascara.contains(QLatin1Char('*')) ? QLatin1Char('*') : QLatin1Char(' '));
    }
    if (mascara.contains(QLatin1Char(':')) || mascara.contains(QLatin1Char('/')))
        return FormatDateTime(mascara, lerDataHora(valor));
    const QString texto = FormatCurr(mascara, lerNumero(valor).value_or(Currency(0)));
    const int largura = int(mascara.section(QLatin1Char(';'), 0, 0).length());
    return texto.length() < largura ? PadLeft(texto, largura) : texto;
}
